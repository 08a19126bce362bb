// The program asked to end (SIGTERM) while it prunes a big history: it ends at once, leaving the
// prune for the next start, and the file whole.
#include "core/app/clock.h"
#include "core/app/config_file.h"
#include "core/history/history_database.h"
#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <sqlite3.h>
#include <string>

namespace velmora {
namespace {

// Bounds both the wait for the prune to begin and the wait for the program to exit.
constexpr int kGenerousMs = 30000;
// 25000 frames of 7680 bytes each are 192,000,000 bytes.
constexpr int kOldFrames = 25000; // of 7.5 KiB: about 190 MB to prune

// Frames three days old, which a history that keeps one day prunes at start.
void writeOldTraffic(const std::filesystem::path& file) {
    // Writes the history directly, with no program running, so the file is complete before the
    // program starts.
    HistoryOpening opening = HistoryDatabase::open(file, SystemClock().now());
    ASSERT_TRUE(opening.database) << opening.note;
    // Three days back is outside the one-day keep set in the configuration. The i / 100 term gives
    // 100 frames per second, so the 25000 frames span 250 seconds.
    const long long old = secondsSinceEpoch(SystemClock().now()) - 3 * 86400;
    const std::string bytes(7680, 'x');
    // Five batches of 5000 frames each.
    for (int first = 0; first < kOldFrames; first += 5000) {
        HistoryBatch batch;
        for (int i = first; i < first + 5000; ++i) {
            batch.traffic.push_back({old + i / 100, TrafficDirection::Received, 0, bytes});
        }
        ASSERT_TRUE(opening.database->write(batch).ok());
    }
}

struct FileState {
    std::string integrity;
    long long frames = 0;
};

// If the open or a query fails, the integrity string stays empty and the count stays 0, so the
// checks fail instead of crashing; the handle is closed in every case.
FileState readFileState(const std::filesystem::path& file) {
    FileState state;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW) {
            state.integrity = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        }
        sqlite3_finalize(query);
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM traffic", -1, &query, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW) {
            state.frames = sqlite3_column_int64(query, 0);
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return state;
}

// Reports 0 while the file does not exist yet, so the wait below simply keeps polling.
long long fileBytes(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return error ? 0 : static_cast<long long>(size);
}

TEST(HistoryStop, ATermDuringABigPruneEndsTheProgramBeforeThePruneEnds) {
    testing::TempDir home;
    // HISTORY_DAYS=1 makes all the three-day-old frames due for pruning at start.
    home.write("VELMORA.INI", defaultConfigText(VELMORA_SOURCE_MAPS_DIR) + "HISTORY_DAYS=1\r\n");
    const auto file = home.path() / kHistoryFileName;
    writeOldTraffic(file);
    ASSERT_EQ(readFileState(file).frames, kOldFrames);

    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(VELMORA_PROGRAM),
                  {QStringLiteral("--home"), QString::fromStdString(home.path().string())});
    // The prune's first batches go through the write-ahead log.
    const auto wal = home.path() / (std::string(kHistoryFileName) + "-wal");
    // A write-ahead log above 1 MiB shows the prune is under way before the SIGTERM is sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fileBytes(wal) > 1024 * 1024; }, kGenerousMs))
        << program.readAll().toStdString();
    QElapsedTimer ending;
    ending.start();
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(kGenerousMs));
    // The time is recorded and printed; only the bounded waitForFinished above limits it.
    const qint64 endedMs = ending.elapsed();
    RecordProperty("ms_from_term_to_exit", static_cast<int>(endedMs));
    std::cout << "ended " << endedMs << " ms after SIGTERM\n";
    // A normal exit with code 0 means the program handled SIGTERM rather than being ended by it.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    const FileState after = readFileState(file);
    EXPECT_EQ(after.integrity, "ok");
    // Frames remaining show the prune was cut short, and the integrity check shows the cut left
    // the file whole.
    EXPECT_GT(after.frames, 0); // the prune was left for the next start
}

} // namespace
} // namespace velmora
