// Prepared statements and result codes of the history's SQLite connection.
#include "core/history/history_sql.h"

#include <fstream>

namespace velmora::history_detail {

// Extended result codes carry the primary code in their low byte, so masking with 0xFF sorts every
// variant with its primary code, e.g. SQLITE_BUSY_SNAPSHOT counts as Locked; ROW and DONE count as
// success so that step() results can pass straight through.
HistoryFailure failureOf(int code) {
    switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return HistoryFailure::None;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return HistoryFailure::Corrupt;
    case SQLITE_FULL:
        return HistoryFailure::Full;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return HistoryFailure::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return HistoryFailure::Locked;
    default:
        return HistoryFailure::Unavailable;
    }
}

HistoryResult resultOf(sqlite3* db, int code) {
    const HistoryFailure failure = failureOf(code);
    if (failure == HistoryFailure::None) {
        // A default HistoryResult stands for success.
        return {};
    }
    // The connection's message belongs to its last call, which may not be the one that failed.
    const char* message =
        db != nullptr && sqlite3_errcode(db) == code ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return {failure, message != nullptr ? message : "unknown error"};
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

// Finalizing first lets one Statement be prepared again; -1 reads the SQL up to its terminating
// zero.
int Statement::prepare(sqlite3* db, const char* sql) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need only live until the call returns.
void Statement::bind(int index, std::string_view text) {
    // A null pointer would bind NULL; an empty text is still a text.
    sqlite3_bind_text64(statement_, index, text.data() != nullptr ? text.data() : "", text.size(),
                        SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::bind(int index, long long value) {
    sqlite3_bind_int64(statement_, index, value);
}

void Statement::bind(int index, double value) {
    sqlite3_bind_double(statement_, index, value);
}

// The same empty-pointer rule as bind(): an empty view gives a zero-length blob rather than NULL.
void Statement::bindBytes(int index, std::string_view bytes) {
    sqlite3_bind_blob64(statement_, index, bytes.data() != nullptr ? bytes.data() : "",
                        bytes.size(), SQLITE_TRANSIENT);
}

void Statement::bindNull(int index) {
    sqlite3_bind_null(statement_, index);
}

// After a row the statement is left where it is so its columns can be read; resetting after DONE
// or an error lets the next step() start over, keeping the bindings.
int Statement::step() {
    const int code = sqlite3_step(statement_);
    if (code != SQLITE_ROW) {
        sqlite3_reset(statement_);
    }
    return code;
}

// Unlike the reset in step(), this also clears the bindings, so every parameter reads as NULL
// until bound again.
void Statement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

// Reading the blob gives the stored bytes with no text conversion; the size is asked for after the
// pointer, and a NULL or empty value gives an empty string.
std::string Statement::text(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes != nullptr ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

long long Statement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(statement_, column);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

bool hasForeignHeader(const std::filesystem::path& file) {
    static constexpr std::string_view kHeader("SQLite format 3\0", 16);
    std::ifstream in(file, std::ios::binary);
    char start[16] = {};
    if (!in || !in.read(start, sizeof start)) {
        return in.gcount() > 0; // empty or missing: a new database; a few bytes: none at all
    }
    // The 16 bytes compared include the header's final zero byte.
    return std::string_view(start, sizeof start) != kHeader;
}

// sqlite3_exec runs every statement of a semicolon-separated text, which the schema steps need;
// its error message is not kept here, and resultOf() reads it from the connection.
int execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

} // namespace velmora::history_detail
