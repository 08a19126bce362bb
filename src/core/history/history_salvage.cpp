// Carrying the records that still read from a damaged, set-aside history into a new one.
#include "core/history/history_database.h"
#include "core/history/history_sql.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

using history_detail::execute;
using history_detail::Statement;

namespace {

constexpr const char* kSalvage = "salvage";
// Stations before their positions, which name them by their id.
constexpr const char* kCarriedTables[] = {"stations",      "positions", "messages",
                                          "sent_messages", "counters",  "traffic"};

std::vector<std::string> columnsOf(sqlite3* db, const char* schema, const char* table) {
    std::vector<std::string> columns;
    Statement query;
    const std::string sql = std::string("SELECT name FROM pragma_table_info(?1, ?2)");
    if (query.prepare(db, sql.c_str()) != SQLITE_OK) {
        return columns;
    }
    query.bind(1, std::string_view(table));
    query.bind(2, std::string_view(schema));
    while (query.step() == SQLITE_ROW) {
        columns.push_back(query.text(0));
    }
    return columns;
}

// The columns both files have: an older file lacks those of later versions, which keep their
// defaults.
std::string sharedColumns(sqlite3* db, const char* table) {
    const std::vector<std::string> ours = columnsOf(db, "main", table);
    std::string list;
    for (const std::string& column : columnsOf(db, kSalvage, table)) {
        if (std::find(ours.begin(), ours.end(), column) != ours.end()) {
            list += (list.empty() ? "\"" : ", \"") + column + "\"";
        }
    }
    return list;
}

// One table in one transaction: all of its rows, or none when a page of it fails to read.
bool carryTable(sqlite3* db, const char* table) {
    const std::string columns = sharedColumns(db, table);
    if (columns.empty() || execute(db, "BEGIN IMMEDIATE") != SQLITE_OK) {
        return false;
    }
    const std::string sql = std::string("INSERT OR IGNORE INTO main.") + table + "(" + columns +
                            ") SELECT " + columns + " FROM " + kSalvage + "." + table;
    if (execute(db, sql.c_str()) != SQLITE_OK) {
        execute(db, "ROLLBACK");
        return false;
    }
    const bool carried = sqlite3_changes(db) > 0;
    return execute(db, "COMMIT") == SQLITE_OK ? carried : (execute(db, "ROLLBACK"), false);
}

} // namespace

bool HistoryDatabase::carryOver(const std::filesystem::path& aside, CarriedRecords which) {
    if (history_detail::hasForeignHeader(aside)) {
        return false; // no database at all: nothing reads, and it stays as it was
    }
    Statement attach;
    const std::string sql = std::string("ATTACH ?1 AS ") + kSalvage;
    if (attach.prepare(db_, sql.c_str()) != SQLITE_OK) {
        return false;
    }
    attach.bind(1, aside.string());
    if (attach.step() != SQLITE_DONE) {
        return false;
    }
    bool carried = false;
    longWork_ = true;
    for (const char* table : kCarriedTables) {
        const bool traffic = std::string_view(table) == "traffic";
        if (which == CarriedRecords::All || traffic == (which == CarriedRecords::Traffic)) {
            carried = carryTable(db_, table) || carried;
        }
    }
    longWork_ = false;
    const std::string detach = std::string("DETACH ") + kSalvage;
    execute(db_, detach.c_str());
    return carried;
}

} // namespace velmora
