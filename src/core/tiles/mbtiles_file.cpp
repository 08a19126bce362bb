// An MBTiles file, read only.
#include "core/tiles/mbtiles_file.h"

#include <array>
#include <charconv>
#include <sqlite3.h>

namespace velmora {

namespace {

std::optional<double> parseNumber(std::string_view text) {
    // Only spaces are trimmed. After trimming, from_chars must consume every character, so "12abc"
    // and the empty string both give nullopt.
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> parseZoom(std::string_view text) {
    const auto value = parseNumber(text);
    // A zoom must be a whole number from 0 to kDeepestTileZoom: "5.0" gives 5, while "5.5" and
    // "-1" give nullopt.
    if (!value || *value < 0 || *value > kDeepestTileZoom || *value != static_cast<int>(*value)) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    // A NULL column gives an empty string.
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
}

} // namespace

std::optional<TileBounds> parseTileBounds(std::string_view text) {
    std::array<double, 4> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t comma = text.find(',');
        // A comma must follow each of the first three values and must not follow the fourth. This
        // rejects both "1,2,3" and "1,2,3,4,5".
        if ((comma == std::string_view::npos) != (i == values.size() - 1)) {
            return std::nullopt;
        }
        const auto value = parseNumber(text.substr(0, comma));
        if (!value) {
            return std::nullopt;
        }
        values[i] = *value;
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    const TileBounds bounds{values[0], values[1], values[2], values[3]};
    // The order is west, south, east, north, with west below east. Bounds that cross the
    // antimeridian are therefore rejected, while "-10,40,5,55" passes.
    const bool inRange = bounds.west >= -180 && bounds.east <= 180 && bounds.south >= -90 &&
                         bounds.north <= 90 && bounds.west < bounds.east &&
                         bounds.south < bounds.north;
    return inRange ? std::optional(bounds) : std::nullopt;
}

std::string_view detectTileFormat(std::string_view bytes) {
    // The first eight bytes are compared with the PNG signature and the first three with the JPEG
    // start marker.
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
        return "png";
    }
    if (bytes.substr(0, 3) == "\xff\xd8\xff") {
        return "jpg";
    }
    return {};
}

MbTilesFile::~MbTilesFile() {
    // Either handle may still be null after a failed open; SQLite treats finalizing or closing
    // null as a no-op.
    sqlite3_finalize(tileQuery_);
    sqlite3_close(db_);
}

MbTilesFile::Opened MbTilesFile::open(const std::filesystem::path& path) {
    std::unique_ptr<MbTilesFile> file(new MbTilesFile());
    std::string why;
    std::error_code error;
    // The error_code overloads keep filesystem errors from throwing. A failed check is reported as
    // "no such file" or "not a file".
    if (!std::filesystem::exists(path, error)) {
        why = "no such file";
    } else if (!std::filesystem::is_regular_file(path, error)) {
        why = "not a file";
    } else if (sqlite3_open_v2(path.c_str(), &file->db_, SQLITE_OPEN_READONLY, nullptr) !=
               SQLITE_OK) {
        // sqlite3_open_v2 leaves the handle null only when it could not allocate one; otherwise
        // the handle carries the message. On every failure, `file` is destroyed here, closing
        // whatever was opened.
        why = file->db_ ? sqlite3_errmsg(file->db_) : "out of memory";
    } else if (file->prepare(why)) {
        file->readMetadata();
        return {std::move(file), {}};
    }
    return {nullptr, path.string() + " is not an MBTiles file: " + why};
}

bool MbTilesFile::prepare(std::string& error) {
    const char* query =
        "SELECT tile_data FROM tiles WHERE zoom_level = ?1 AND tile_column = ?2 AND tile_row = ?3";
    // The tile query is prepared once and kept for the file's lifetime. Preparing fails when the
    // tiles table or its columns are missing.
    if (sqlite3_prepare_v2(db_, query, -1, &tileQuery_, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    sqlite3_stmt* probe = nullptr;
    // The metadata query is prepared only to prove that the metadata table exists, then finalized
    // at once.
    const bool hasMetadata = sqlite3_prepare_v2(db_, "SELECT name, value FROM metadata", -1, &probe,
                                                nullptr) == SQLITE_OK;
    if (!hasMetadata) {
        error = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(probe);
    return hasMetadata;
}

void MbTilesFile::readMetadata() {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name, value FROM metadata", -1, &rows, nullptr) !=
        SQLITE_OK) {
        return;
    }
    std::optional<int> minZoom;
    std::optional<int> maxZoom;
    // Names not listed are ignored. When a name appears on more than one row, the last row wins.
    while (sqlite3_step(rows) == SQLITE_ROW) {
        const std::string name = columnText(rows, 0);
        const std::string value = columnText(rows, 1);
        if (name == "name") {
            metadata_.name = value;
        } else if (name == "format") {
            metadata_.format = value;
        } else if (name == "attribution") {
            metadata_.attribution = value;
        } else if (name == "bounds") {
            metadata_.bounds = parseTileBounds(value);
        } else if (name == "minzoom") {
            minZoom = parseZoom(value);
        } else if (name == "maxzoom") {
            maxZoom = parseZoom(value);
        }
    }
    sqlite3_finalize(rows);
    // Zooms from metadata are used only when both parse and are in order; otherwise they come from
    // the tiles table.
    if (minZoom && maxZoom && *minZoom <= *maxZoom) {
        metadata_.minZoom = *minZoom;
        metadata_.maxZoom = *maxZoom;
    } else {
        readZoomRange();
    }
}

// Files that do not state their zooms have the ones their tiles have.
void MbTilesFile::readZoomRange() {
    sqlite3_stmt* range = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT MIN(zoom_level), MAX(zoom_level) FROM tiles", -1, &range,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(range) == SQLITE_ROW && sqlite3_column_type(range, 0) == SQLITE_INTEGER) {
        const auto low = sqlite3_column_int64(range, 0);
        const auto high = sqlite3_column_int64(range, 1);
        // A range outside 0..kDeepestTileZoom, or one that is reversed, is ignored as well.
        if (low >= 0 && high <= kDeepestTileZoom && low <= high) {
            metadata_.minZoom = static_cast<int>(low);
            metadata_.maxZoom = static_cast<int>(high);
        }
    }
    sqlite3_finalize(range);
}

std::optional<std::string> MbTilesFile::tile(TileId tile) const {
    if (!isValidTile(tile)) {
        return std::nullopt;
    }
    // The kept statement is reset before binding and again after the step, so that it never stays
    // mid-step between calls.
    sqlite3_reset(tileQuery_);
    sqlite3_bind_int(tileQuery_, 1, tile.z);
    sqlite3_bind_int(tileQuery_, 2, tile.x);
    // The file stores TMS rows, so the XYZ row is flipped: at zoom 2, row 0 becomes row 3.
    sqlite3_bind_int(tileQuery_, 3, flipTileRow(tile.y, tile.z));
    std::optional<std::string> bytes;
    if (sqlite3_step(tileQuery_) == SQLITE_ROW) {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(tileQuery_, 0));
        const int size = sqlite3_column_bytes(tileQuery_, 0);
        // A row whose tile_data is NULL gives an empty string, not nullopt.
        bytes = data ? std::string(data, static_cast<std::size_t>(size)) : std::string();
    }
    sqlite3_reset(tileQuery_);
    return bytes;
}

} // namespace velmora
