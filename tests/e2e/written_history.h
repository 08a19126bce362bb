// A running program's history writes, seen from beside it: the program holds its history file
// for itself alone, so its writes show as changes of the file's write-ahead log.
#pragma once

#include <QTest>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>

namespace velmora::e2e {

struct WrittenTraffic {
    long long frames = 0;
    long long newest = 0; // local seconds of the newest frame written
};

inline WrittenTraffic readTraffic(sqlite3* db) {
    WrittenTraffic found;
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*), max(time) FROM traffic", -1, &query, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW) {
        found.frames = sqlite3_column_int64(query, 0);
        found.newest = sqlite3_column_int64(query, 1);
    }
    sqlite3_finalize(query);
    return found;
}

// When the history file's write-ahead log was last written; the earliest time when it is not
// there.
inline std::filesystem::file_time_type historyLogWritten(const std::filesystem::path& file) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file.string() + "-wal", error);
    return error ? std::filesystem::file_time_type::min() : written;
}

// What the program's history holds so far, read from a copy of its file and log (SQLite reads
// the copied log's whole transactions and leaves out a torn last one).
inline WrittenTraffic readCopiedTraffic(const std::filesystem::path& file,
                                        const std::filesystem::path& copyDir) {
    WrittenTraffic found;
    std::error_code error;
    const auto copy = copyDir / "copy.db";
    std::filesystem::remove(copy.string() + "-wal", error);
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (!error) {
        std::filesystem::copy_file(file.string() + "-wal", copy.string() + "-wal", error);
    }
    sqlite3* db = nullptr;
    if (!error && sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        found = readTraffic(db);
    }
    sqlite3_close(db);
    return found;
}

// Lets the event loop run until the program's history holds traffic, written `writes` times
// (each write adds frames), or a wait ends; what it held then.
inline WrittenTraffic waitForTrafficWrites(const std::filesystem::path& file,
                                           const std::filesystem::path& copyDir, int writes,
                                           int waitMs) {
    WrittenTraffic written;
    auto seen = std::filesystem::file_time_type::min();
    for (int write = 0; write < writes; ++write) {
        const long long before = written.frames;
        const bool more = QTest::qWaitFor(
            [&] {
                const auto logWritten = historyLogWritten(file);
                if (logWritten == seen) {
                    return false;
                }
                seen = logWritten;
                const WrittenTraffic now = readCopiedTraffic(file, copyDir);
                if (now.frames > before) {
                    written = now;
                }
                return written.frames > before;
            },
            waitMs);
        if (!more) {
            break;
        }
    }
    return written;
}

} // namespace velmora::e2e
