// An MBTiles file, read only: an SQLite database whose tiles table holds the images (rows
// counted from the south, as TMS does) and whose metadata table describes them.
#pragma once

#include "core/tiles/tile_grid.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

// West, south, east, north in degrees.
struct TileBounds {
    double west = -180;
    double south = -kMaxMercatorLatitude;
    double east = 180;
    double north = kMaxMercatorLatitude;
};

struct MbTilesMetadata {
    std::string name;
    std::string format; // "png", "jpg", ...; empty when the file does not say
    std::string attribution;
    std::optional<TileBounds> bounds;
    int minZoom = 0;
    int maxZoom = 0;
};

// "left,bottom,right,top" as metadata writes bounds; nullopt unless four numbers in range.
[[nodiscard]] std::optional<TileBounds> parseTileBounds(std::string_view text);

// What a tile's first bytes say it is: "png", "jpg", or empty.
[[nodiscard]] std::string_view detectTileFormat(std::string_view bytes);

class MbTilesFile {
public:
    MbTilesFile(const MbTilesFile&) = delete;
    MbTilesFile& operator=(const MbTilesFile&) = delete;
    ~MbTilesFile();

    struct Opened {
        std::unique_ptr<MbTilesFile> file; // null when it could not be opened
        std::string error;                 // why not, for the user
    };
    // Opens `path` read only; a file that is not an MBTiles file gives an error, not a file.
    [[nodiscard]] static Opened open(const std::filesystem::path& path);

    [[nodiscard]] const MbTilesMetadata& metadata() const { return metadata_; }

    // The image bytes of an XYZ tile, or nullopt when the file has none (or cannot be read).
    [[nodiscard]] std::optional<std::string> tile(TileId tile) const;

private:
    MbTilesFile() = default;
    bool prepare(std::string& error);
    void readMetadata();
    void readZoomRange();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* tileQuery_ = nullptr;
    MbTilesMetadata metadata_;
};

} // namespace velmora
