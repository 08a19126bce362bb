// The XYZ tile grid.
#include "core/tiles/tile_grid.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// A cap on how many tiles tilesCovering places.
constexpr std::int64_t kMostTilesInView = 16384;

} // namespace

std::uint64_t tileKey(TileId tile) {
    // The key packs the low 6 bits of z at bit 58, the low 29 bits of x at bit 29, and the low 29
    // bits of y at bit 0.
    return (static_cast<std::uint64_t>(tile.z & 0x3f) << 58) |
           (static_cast<std::uint64_t>(tile.x & 0x1fffffff) << 29) |
           static_cast<std::uint64_t>(tile.y & 0x1fffffff);
}

std::int64_t tilesAcross(int z) {
    // z is clamped to 0..kDeepestTileZoom first, so the shift stays within 64 bits.
    return std::int64_t{1} << std::clamp(z, 0, kDeepestTileZoom);
}

bool isValidTile(TileId tile) {
    if (tile.z < 0 || tile.z > kDeepestTileZoom) {
        return false;
    }
    const std::int64_t across = tilesAcross(tile.z);
    return tile.x >= 0 && tile.x < across && tile.y >= 0 && tile.y < across;
}

TileId tileAt(LatLon position, int z) {
    z = std::clamp(z, 0, kDeepestTileZoom);
    const WorldPoint point = projectToWorld(position, z);
    const std::int64_t across = tilesAcross(z);
    // The column is wrapped because the projection does not wrap longitude. The row is clamped
    // because the clamped top or bottom latitude can project exactly onto the world's edge, one
    // row past the last.
    const auto column = static_cast<std::int64_t>(std::floor(point.x / kTileSize));
    const auto row = static_cast<std::int64_t>(std::floor(point.y / kTileSize));
    return {z, wrapTileColumn(column, z),
            static_cast<int>(std::clamp<std::int64_t>(row, 0, across - 1))};
}

int wrapTileColumn(std::int64_t x, int z) {
    const std::int64_t across = tilesAcross(z);
    // C++ % keeps the sign of x, so negative remainders are shifted up: at zoom 2, column -1
    // becomes 3 and column 4 becomes 0.
    const std::int64_t wrapped = x % across;
    return static_cast<int>(wrapped < 0 ? wrapped + across : wrapped);
}

int flipTileRow(int row, int z) {
    return static_cast<int>(tilesAcross(z) - 1 - row);
}

TileId ancestorOf(TileId tile, int levels) {
    // levels is clamped to 0..z, so the result is at most the world tile at zoom 0.
    levels = std::clamp(levels, 0, tile.z);
    return {tile.z - levels, tile.x >> levels, tile.y >> levels};
}

TileSquare squareInAncestor(TileId tile, TileId ancestor) {
    const int levels = std::max(tile.z - ancestor.z, 0);
    // For example, tile 5/13/9 in ancestor 3/3/2 gives levels 2, a size of kTileSize/4 and mask 3.
    // The square starts at column 1 and row 1 of that size.
    const double size = kTileSize / std::exp2(levels);
    const int mask = (1 << levels) - 1;
    return {(tile.x & mask) * size, (tile.y & mask) * size, size};
}

int tileZoomFor(double zoom, int minZoom, int maxZoom) {
    // Clamping before lround keeps the rounding within int range. 12.6 rounds to 13, and the
    // result is then kept within minZoom..maxZoom and 0..kDeepestTileZoom.
    const auto nearest = static_cast<int>(std::lround(std::clamp(zoom, 0.0, 64.0)));
    return std::clamp(nearest, std::max(minZoom, 0), std::min(maxZoom, kDeepestTileZoom));
}

std::vector<PlacedTile> tilesCovering(const TileView& view, int tileZoom, int margin) {
    tileZoom = std::clamp(tileZoom, 0, kDeepestTileZoom);
    // scale is how many window pixels one tile pixel spans when the view's zoom lies between whole
    // tile zooms.
    const double scale = std::exp2(view.zoom - tileZoom);
    const double size = kTileSize * scale;
    const WorldPoint centre = projectToWorld(view.centre, tileZoom);
    const double left = centre.x - view.width / 2.0 / scale;
    const double top = centre.y - view.height / 2.0 / scale;
    // Example: tile zoom 2, view at the same zoom, centre x 512 and width 512. That gives left
    // 256, columns 1 to 2 before the margin, and 0 to 3 with margin 1.
    const auto firstColumn = static_cast<std::int64_t>(std::floor(left / kTileSize)) - margin;
    // A tile whose edge lies on the window's edge shows nothing: the last tile is the one the
    // window's last pixel column falls in.
    const auto lastColumn =
        static_cast<std::int64_t>(std::ceil((left + view.width / scale) / kTileSize)) - 1 + margin;
    const std::int64_t across = tilesAcross(tileZoom);
    const std::int64_t firstRow =
        std::max<std::int64_t>(static_cast<std::int64_t>(std::floor(top / kTileSize)) - margin, 0);
    const std::int64_t lastRow = std::min<std::int64_t>(
        static_cast<std::int64_t>(std::ceil((top + view.height / scale) / kTileSize)) - 1 + margin,
        across - 1);

    std::vector<PlacedTile> placed;
    if (lastRow < firstRow ||
        (lastColumn - firstColumn + 1) * (lastRow - firstRow + 1) > kMostTilesInView) {
        return placed; // a tile zoom far deeper than the view's: nothing sensible to draw
    }
    for (std::int64_t row = firstRow; row <= lastRow; ++row) {
        for (std::int64_t column = firstColumn; column <= lastColumn; ++column) {
            placed.push_back({{tileZoom, wrapTileColumn(column, tileZoom), static_cast<int>(row)},
                              (static_cast<double>(column) * kTileSize - left) * scale,
                              (static_cast<double>(row) * kTileSize - top) * scale,
                              size});
        }
    }
    const double midX = view.width / 2.0 - size / 2;
    const double midY = view.height / 2.0 - size / 2;
    // A stable sort keeps row-major order among tiles at equal distance from the centre.
    std::stable_sort(placed.begin(), placed.end(), [&](const PlacedTile& a, const PlacedTile& b) {
        return std::hypot(a.left - midX, a.top - midY) < std::hypot(b.left - midX, b.top - midY);
    });
    return placed;
}

} // namespace velmora
