// Web Mercator (EPSG:3857) as tile maps use it.
#include "core/tiles/web_mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

namespace {

constexpr double kPi = std::numbers::pi;

double wrapLongitude(double lon) {
    // The result lies in -180..180: 190 becomes -170 and -190 becomes 170.
    const double wrapped = std::fmod(lon + 180.0, 360.0);
    return (wrapped < 0 ? wrapped + 360.0 : wrapped) - 180.0;
}

} // namespace

double worldSize(double zoom) {
    // At zoom 0 the world is one tile wide; each zoom level doubles it.
    return kTileSize * std::exp2(zoom);
}

WorldPoint projectToWorld(LatLon position, double zoom) {
    const double size = worldSize(zoom);
    // Latitude is clamped because tan grows without bound toward the poles. Longitude is not
    // wrapped here.
    const double lat = std::clamp(position.lat, -kMaxMercatorLatitude, kMaxMercatorLatitude);
    const double phi = lat * kPi / 180.0;
    const double mercatorY = std::log(std::tan(kPi / 4.0 + phi / 2.0));
    // x grows eastward and y southward from the north-west corner; latitude 0, longitude 0 maps to
    // (size/2, size/2).
    return {(position.lon + 180.0) / 360.0 * size, (1.0 - mercatorY / kPi) / 2.0 * size};
}

LatLon unprojectFromWorld(WorldPoint point, double zoom) {
    const double size = worldSize(zoom);
    const double mercatorY = kPi * (1.0 - 2.0 * point.y / size);
    // This inverts projectToWorld. The longitude is not wrapped, so points beyond the world's
    // sides give longitudes past ±180.
    return {std::atan(std::sinh(mercatorY)) * 180.0 / kPi, point.x / size * 360.0 - 180.0};
}

ScreenPoint toScreen(const TileView& view, LatLon position) {
    const double size = worldSize(view.zoom);
    const WorldPoint centre = projectToWorld(view.centre, view.zoom);
    const WorldPoint point = projectToWorld(position, view.zoom);
    // dx is brought into -size/2..size/2 so that a point shows on whichever copy of the world lies
    // nearer the centre. At centre longitude 170, longitude -170 lands just east of the centre
    // rather than almost a world to the west.
    double dx = std::fmod(point.x - centre.x, size);
    if (dx >= size / 2) {
        dx -= size;
    } else if (dx < -size / 2) {
        dx += size;
    }
    return {view.width / 2.0 + dx, view.height / 2.0 + (point.y - centre.y)};
}

LatLon fromScreen(const TileView& view, ScreenPoint point) {
    const WorldPoint centre = projectToWorld(view.centre, view.zoom);
    const WorldPoint world{centre.x + point.x - view.width / 2.0,
                           centre.y + point.y - view.height / 2.0};
    LatLon position = unprojectFromWorld(world, view.zoom);
    // Points beyond the world's sides come back as longitudes within -180..180.
    position.lon = wrapLongitude(position.lon);
    return position;
}

TileView zoomAbout(const TileView& view, ScreenPoint anchor, double zoom) {
    // The position under the anchor is found at the old zoom, then the centre is placed so that
    // the same position stays under the anchor at the new zoom.
    const LatLon underAnchor = fromScreen(view, anchor);
    TileView zoomed = view;
    // The new zoom is kept within 0..kMaxTileZoom.
    zoomed.zoom = std::clamp(zoom, 0.0, kMaxTileZoom);
    const WorldPoint anchorWorld = projectToWorld(underAnchor, zoomed.zoom);
    const WorldPoint centreWorld{anchorWorld.x - (anchor.x - view.width / 2.0),
                                 anchorWorld.y - (anchor.y - view.height / 2.0)};
    zoomed.centre = unprojectFromWorld(centreWorld, zoomed.zoom);
    zoomed.centre.lon = wrapLongitude(zoomed.centre.lon);
    return zoomed;
}

} // namespace velmora
