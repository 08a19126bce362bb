// Web Mercator (EPSG:3857) as tile maps use it: latitude and longitude to pixels of the world
// image at a continuous zoom, and a view of that image on screen.
#pragma once

#include "core/geo/locator.h" // LatLon

namespace velmora {

inline constexpr int kTileSize = 256;
// The latitude at which the square world image ends, north and south: atan(sinh(pi)).
inline constexpr double kMaxMercatorLatitude = 85.0511287798066;
inline constexpr double kMaxTileZoom = 19.0;

// Pixels of the world image, x from 180 W, y from the north edge.
struct WorldPoint {
    double x = 0;
    double y = 0;
};

struct ScreenPoint {
    double x = 0;
    double y = 0;
};

// The width (and height) of the world image at `zoom`: 256 * 2^zoom pixels.
[[nodiscard]] double worldSize(double zoom);

// Latitude clipped to the Mercator limit; a longitude outside -180..180 lands on the next copy
// of the world to the east or west.
[[nodiscard]] WorldPoint projectToWorld(LatLon position, double zoom);

// The inverse of projectToWorld; x outside the world gives a longitude beyond -180..180.
[[nodiscard]] LatLon unprojectFromWorld(WorldPoint point, double zoom);

// What a map window shows: its centre, a continuous zoom and its size in pixels.
struct TileView {
    LatLon centre;
    double zoom = 0;
    int width = 0;
    int height = 0;
};

// The pixel of the window at which `position` shows: of the copies of the world side by side,
// the one nearest the centre, so that a station just across the antimeridian is drawn beside
// the view rather than a world away.
[[nodiscard]] ScreenPoint toScreen(const TileView& view, LatLon position);

// The position under a pixel of the window (longitude brought back into -180..180).
[[nodiscard]] LatLon fromScreen(const TileView& view, ScreenPoint point);

// `view` zoomed to `zoom` (clamped to 0..kMaxTileZoom) with the position under `anchor` kept
// under it, as a wheel step about the pointer does.
[[nodiscard]] TileView zoomAbout(const TileView& view, ScreenPoint anchor, double zoom);

} // namespace velmora
