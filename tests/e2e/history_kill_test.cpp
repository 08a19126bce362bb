// The program killed (SIGKILL) in the middle of a flood of frames (the demo traffic 450 times
// faster than heard: about 2000 frames a second), 20 times: each time its history file passes
// SQLite's integrity check and holds the traffic up to the last second before the kill.
#include "core/app/clock.h"
#include "core/app/config_file.h"
#include "support/temp_dir.h"

#include <QProcess>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>
#include <string>

namespace velmora {
namespace {

constexpr int kKillWaitMs = 30000;
constexpr int kKills = 20;

struct KilledHistory {
    std::string integrity;
    long long frames = 0;
    long long newest = 0; // local seconds of the newest frame kept
};

KilledHistory readKilledHistory(const std::filesystem::path& file) {
    KilledHistory found;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW) {
            found.integrity = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        }
        sqlite3_finalize(query);
        if (sqlite3_prepare_v2(db, "SELECT count(*), max(time) FROM traffic", -1, &query,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW) {
            found.frames = sqlite3_column_int64(query, 0);
            found.newest = sqlite3_column_int64(query, 1);
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return found;
}

#ifdef VELMORA_SANITIZED
// Sanitized code runs several times slower: a flood it can still keep up with.
constexpr const char* kFloodSpeed = "45";
#else
constexpr const char* kFloodSpeed = "450";
#endif

TEST(HistoryKill, AKillDuringAFloodLeavesAWholeFileLackingAtMostTheLastSecond) {
    QProcess replay;
    replay.setProcessChannelMode(QProcess::MergedChannels);
    replay.start(QStringLiteral(VELMORA_REPLAY_PROGRAM),
                 {QStringLiteral("--speed"), QLatin1String(kFloodSpeed), QStringLiteral("--loop"),
                  QStringLiteral("--port"), QStringLiteral("8000"),
                  QStringLiteral(VELMORA_DEMO_TRAFFIC)});
    std::string replayLog;
    const auto replaySaid = [&](const std::string& text) {
        return QTest::qWaitFor(
            [&] {
                replayLog += replay.readAll().toStdString();
                return replayLog.find(text) != std::string::npos;
            },
            kKillWaitMs);
    };
    ASSERT_TRUE(replaySaid("listening on")) << replayLog;
    std::mt19937 random(20261213);
    SystemClock clock;
    for (int kill = 1; kill <= kKills; ++kill) {
        testing::TempDir home; // the default file's engine is the replay's port
        home.write("VELMORA.INI", defaultConfigText(VELMORA_SOURCE_MAPS_DIR));
        QProcess program;
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(VELMORA_PROGRAM),
                      {QStringLiteral("--home"), QString::fromStdString(home.path().string())});
        ASSERT_TRUE(replaySaid("client " + std::to_string(kill) + " connected")) << replayLog;
        QTest::qWait(1200 + static_cast<int>(random() % 800)); // frames pour in meanwhile
        ASSERT_EQ(program.state(), QProcess::Running) << program.readAll().toStdString();
        const long long killedAt = secondsSinceEpoch(clock.now());
        ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
        ASSERT_TRUE(program.waitForFinished(kKillWaitMs));

        const KilledHistory history = readKilledHistory(home.path() / "velmora.db");
        EXPECT_EQ(history.integrity, "ok") << "kill " << kill;
        EXPECT_GT(history.frames, 0) << "kill " << kill;
        // Written once a second; the clock counts whole seconds.
        EXPECT_GE(history.newest, killedAt - 2) << "kill " << kill;
    }
    replay.terminate();
    replay.waitForFinished(kKillWaitMs);
}

} // namespace
} // namespace velmora
