// The XYZ tile grid: which tile holds a point, which tiles cover a view, parents, TMS rows.
#pragma once

#include "core/tiles/web_mercator.h"

#include <cstdint>
#include <vector>

namespace velmora {

inline constexpr int kDeepestTileZoom = 30;

// A tile of the XYZ scheme: zoom z has 2^z by 2^z tiles, x from 180 W, y from the north.
struct TileId {
    int z = 0;
    int x = 0;
    int y = 0;

    bool operator==(const TileId&) const = default;
    // Zoom, then column, then row: an order for sets and maps.
    bool operator<(const TileId& other) const {
        if (z != other.z) {
            return z < other.z;
        }
        return x != other.x ? x < other.x : y < other.y;
    }
};

// One number per tile, for hash maps and caches.
[[nodiscard]] std::uint64_t tileKey(TileId tile);

// 2^z, the number of tiles across at zoom z.
[[nodiscard]] std::int64_t tilesAcross(int z);

// Whether z, x and y name a tile (0 <= z <= kDeepestTileZoom, x and y within 0..2^z - 1).
[[nodiscard]] bool isValidTile(TileId tile);

// The tile that holds `position` at zoom z (longitude wrapped, latitude clipped).
[[nodiscard]] TileId tileAt(LatLon position, int z);

// x brought into 0..2^z - 1: the column east of the last one is the first again.
[[nodiscard]] int wrapTileColumn(std::int64_t x, int z);

// The TMS row of an XYZ tile row and back (rows counted from the south): 2^z - 1 - row.
[[nodiscard]] int flipTileRow(int row, int z);

// The tile `levels` zooms up that covers `tile` (itself for 0 levels; the world tile at most).
[[nodiscard]] TileId ancestorOf(TileId tile, int levels = 1);

// The square of `ancestor`'s 256-pixel image that `tile` covers, in that image's pixels.
struct TileSquare {
    double x = 0;
    double y = 0;
    double size = 0;
};
[[nodiscard]] TileSquare squareInAncestor(TileId tile, TileId ancestor);

// The tile zoom a view at a continuous zoom draws from: the nearest whole zoom within
// minZoom..maxZoom (the source's range).
[[nodiscard]] int tileZoomFor(double zoom, int minZoom = 0, int maxZoom = 19);

// A tile and where its image goes in the window: the square at (left, top) of side `size`.
struct PlacedTile {
    TileId tile;
    double left = 0;
    double top = 0;
    double size = 0;
};

// The tiles of zoom `tileZoom` that cover `view`, with `margin` more tiles on every side, nearest
// the centre first. Columns wrap at the antimeridian (the same tile may show twice on a view
// wider than the world); rows beyond the poles have no tiles.
[[nodiscard]] std::vector<PlacedTile> tilesCovering(const TileView& view, int tileZoom,
                                                    int margin = 1);

} // namespace velmora
