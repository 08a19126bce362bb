// The view transform of a map window.
#include "core/geo/map_transform.h"

#include "core/geo/map_scale.h"

#include <algorithm>
#include <cmath>

namespace velmora {

// A NaN or infinite zoom becomes 1 before clamping, since std::clamp cannot order NaN.
double MapTransform::clampedZoom(double zoom) {
    if (!std::isfinite(zoom)) {
        return 1;
    }
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

// At zoom 1 integer division cuts towards zero, so 29 units give pixel 1 and -29 give -1. Other
// zooms keep the fraction.
double MapTransform::toPicture(std::int32_t mapUnits) const {
    if (zoom_ == 1) {
        const std::int32_t wholePixels = mapUnits / kTwipsPerPixel;
        return wholePixels;
    }
    return static_cast<double>(mapUnits) * zoom_ / kTwipsPerPixel;
}

// The cast cuts towards zero, so a round trip at zoom 1 loses the remainder: 29 units show at
// pixel 1 and come back as 15.
std::int32_t MapTransform::fromPicture(double pixels) const {
    return static_cast<std::int32_t>(pixels / zoom_ * kTwipsPerPixel);
}

ViewPoint MapTransform::toView(MapPoint point) const {
    return {toPicture(point.x) - offset_.x, toPicture(point.y) - offset_.y};
}

MapPoint MapTransform::fromView(ViewPoint point) const {
    return {fromPicture(point.x + offset_.x), fromPicture(point.y + offset_.y)};
}

int MapTransform::zoomedLength(int pixels) const {
    return static_cast<int>(std::lround(pixels * zoom_));
}

MapPoint mapPointOf(double latitude, double longitude, const MapScale& scale) {
    return {static_cast<std::int32_t>(std::lround((scale.leftLon - longitude) / scale.xUnit)),
            static_cast<std::int32_t>(std::lround((scale.topLat - latitude) / scale.yUnit))};
}

double zoomedIn(double zoom) {
    return MapTransform::clampedZoom(zoom * kZoomStep);
}

double zoomedOut(double zoom) {
    return MapTransform::clampedZoom(zoom / kZoomStep);
}

// For example, a 1000 by 500 picture in an 800 by 800 view gives min(0.8, 1.6) = 0.8.
double fittingZoom(int pictureWidth, int pictureHeight, int viewWidth, int viewHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || viewWidth <= 0 || viewHeight <= 0) {
        return 1;
    }
    return MapTransform::clampedZoom(std::min(static_cast<double>(viewWidth) / pictureWidth,
                                              static_cast<double>(viewHeight) / pictureHeight));
}

// Anchor plus offset is the picture point under the anchor at the old zoom. Scaled by the ratio,
// it becomes that point at the new zoom, and the anchor is then subtracted. Anchor x 100, offset
// 200, zoom 1 to 2 gives 500.
ViewPoint offsetKeeping(ViewPoint anchor, const MapTransform& from, double to) {
    const double ratio = MapTransform::clampedZoom(to) / from.zoom();
    return {(anchor.x + from.offset().x) * ratio - anchor.x,
            (anchor.y + from.offset().y) * ratio - anchor.y};
}

} // namespace velmora
