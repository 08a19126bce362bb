// How a map window shows its picture: map units (twips from the picture's top-left corner) to
// device-independent pixels of the view and back, at a zoom and with the view's scroll offset.
#pragma once

#include "core/geo/map_scale.h"

#include <cstdint>

namespace velmora {

inline constexpr double kMinZoom = 1.0 / 16;
inline constexpr double kMaxZoom = 8;
// One zoom step: two steps double the scale.
inline constexpr double kZoomStep = 1.4142135623730951;

struct ViewPoint {
    double x = 0;
    double y = 0;
};

struct MapPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

class MapTransform {
public:
    MapTransform() = default;
    MapTransform(double zoom, ViewPoint offset) : zoom_(clampedZoom(zoom)), offset_(offset) {}

    double zoom() const { return zoom_; }
    // The picture's point, in zoomed pixels, at the view's top-left corner.
    ViewPoint offset() const { return offset_; }

    // Picture coordinates: zoomed pixels from the picture's top-left corner, before scrolling.
    // At zoom 1 a pixel is whole map units over 15, cut towards zero.
    double toPicture(std::int32_t mapUnits) const;
    std::int32_t fromPicture(double pixels) const;

    ViewPoint toView(MapPoint point) const;
    MapPoint fromView(ViewPoint point) const;

    // The picture's length in zoomed pixels, for a length of `pixels` at zoom 1.
    int zoomedLength(int pixels) const;

    static double clampedZoom(double zoom);

private:
    double zoom_ = 1;
    ViewPoint offset_;
};

// The map point of a position in decimal degrees (north and east positive), linear between the
// map's corners as the labels' places are; the map's units must not be 0.
[[nodiscard]] MapPoint mapPointOf(double latitude, double longitude, const MapScale& scale);

// The next zoom in or out by one step, within kMinZoom..kMaxZoom.
[[nodiscard]] double zoomedIn(double zoom);
[[nodiscard]] double zoomedOut(double zoom);

// The largest zoom at which a picture of the given size fits the view whole; 1 for an empty
// picture or view.
[[nodiscard]] double fittingZoom(int pictureWidth, int pictureHeight, int viewWidth,
                                 int viewHeight);

// The offset after zooming from `from` to `to` that keeps the picture point under `anchor` (a
// point of the view) under it.
[[nodiscard]] ViewPoint offsetKeeping(ViewPoint anchor, const MapTransform& from, double to);

} // namespace velmora
