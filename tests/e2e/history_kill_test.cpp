// The program killed (SIGKILL) in the middle of a flood of frames (the demo traffic 450 times
// faster than heard: about 2000 frames a second), 20 times: each time its history file passes
// SQLite's integrity check and keeps every frame it had written before the kill: what is lost
// is at most the frames of the last second, not yet written.
#include "core/app/config_file.h"
#include "support/temp_dir.h"
#include "written_history.h"

#include <QProcess>
#include <QTest>
#include <csignal>
#include <filesystem>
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
    e2e::WrittenTraffic traffic;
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
        found.traffic = e2e::readTraffic(db);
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
    for (int kill = 1; kill <= kKills; ++kill) {
        testing::TempDir home; // the default file's engine is the replay's port
        home.write("VELMORA.INI", defaultConfigText(VELMORA_SOURCE_MAPS_DIR));
        QProcess program;
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(VELMORA_PROGRAM),
                      {QStringLiteral("--home"), QString::fromStdString(home.path().string())});
        ASSERT_TRUE(replaySaid("client " + std::to_string(kill) + " connected")) << replayLog;
        // Frames pour in meanwhile; the kill comes after one to three of the program's writes.
        const auto file = home.path() / "velmora.db";
        testing::TempDir copies;
        const e2e::WrittenTraffic written = e2e::waitForTrafficWrites(
            file, copies.path(), 1 + static_cast<int>(random() % 3), kKillWaitMs);
        ASSERT_GT(written.frames, 0) << "kill " << kill << "\n" << program.readAll().toStdString();
        ASSERT_EQ(program.state(), QProcess::Running) << program.readAll().toStdString();
        ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
        ASSERT_TRUE(program.waitForFinished(kKillWaitMs));

        const KilledHistory history = readKilledHistory(file);
        EXPECT_EQ(history.integrity, "ok") << "kill " << kill;
        // Every frame written before the kill is still there, up to the newest second seen.
        EXPECT_GE(history.traffic.frames, written.frames) << "kill " << kill;
        EXPECT_GE(history.traffic.newest, written.newest) << "kill " << kill;
    }
    replay.terminate();
    replay.waitForFinished(kKillWaitMs);
}

} // namespace
} // namespace velmora
