// Writes small MBTiles files for the tests, the way tile tools lay them out.
#pragma once

#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace velmora::testing {

struct StoredTile {
    int zoom;
    int column;
    int tmsRow; // counted from the south, as the file stores it
    std::string bytes;
};

// Creates both tables, then inserts every metadata pair and every tile through one prepared
// statement each, reset between rows.
inline void writeMbTiles(const std::filesystem::path& path,
                         const std::vector<std::pair<std::string, std::string>>& metadata,
                         const std::vector<StoredTile>& tiles) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE metadata (name TEXT, value TEXT);"
                 "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER,"
                 " tile_data BLOB);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO metadata VALUES (?1, ?2)", -1, &row, nullptr);
    for (const auto& [name, value] : metadata) {
        // SQLITE_TRANSIENT has sqlite copy the text, so the loop's strings need not outlive the
        // step.
        sqlite3_bind_text(row, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(row, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(row);
        // Reset lets the same statement run again, and the next row's binds replace these.
        sqlite3_reset(row);
    }
    sqlite3_finalize(row);
    sqlite3_prepare_v2(db, "INSERT INTO tiles VALUES (?1, ?2, ?3, ?4)", -1, &row, nullptr);
    for (const StoredTile& tile : tiles) {
        sqlite3_bind_int(row, 1, tile.zoom);
        sqlite3_bind_int(row, 2, tile.column);
        // Stored as given, so callers pass the TMS row rather than the XYZ row that readers ask
        // for.
        sqlite3_bind_int(row, 3, tile.tmsRow);
        // The blob length is passed as an int, the type sqlite3_bind_blob takes.
        sqlite3_bind_blob(row, 4, tile.bytes.data(), static_cast<int>(tile.bytes.size()),
                          SQLITE_TRANSIENT);
        sqlite3_step(row);
        sqlite3_reset(row);
    }
    sqlite3_finalize(row);
    sqlite3_close(db);
}

} // namespace velmora::testing
