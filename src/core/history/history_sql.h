// A thin layer over SQLite's C interface for the history: a prepared statement that binds and
// reads byte texts, and the mapping of SQLite's result codes to HistoryFailure.
#pragma once

#include "core/history/history_database.h"

#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace velmora::history_detail {

HistoryFailure failureOf(int code);
HistoryResult resultOf(sqlite3* db, int code);

class Statement {
public:
    Statement() = default;
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int prepare(sqlite3* db, const char* sql);

    // Parameters count from 1. Texts go in as the bytes they are.
    void bind(int index, std::string_view text);
    void bind(int index, long long value);
    void bind(int index, double value);
    void bindNull(int index);
    void bindBytes(int index, std::string_view bytes); // as a blob

    // SQLITE_ROW, SQLITE_DONE or an error; the statement is reset after DONE or an error.
    int step();
    void reset();

    std::string text(int column) const;
    long long integer(int column) const;
    double real(int column) const;
    bool isNull(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
};

// True when `file` has bytes but does not begin as every SQLite database does: such a file is
// set aside before SQLite opens it, so that its -wal file stays as it was too.
bool hasForeignHeader(const std::filesystem::path& file);

// Runs SQL that returns no rows; SQLITE_OK or the error.
int execute(sqlite3* db, const char* sql);

} // namespace velmora::history_detail
