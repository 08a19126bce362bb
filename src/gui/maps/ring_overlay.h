// A ring round one place of the map, to show where a station that was looked for is.
#pragma once

#include "gui/maps/map_overlay.h"

#include <QRect>
#include <optional>

namespace velmora {

class RingOverlay : public MapOverlay {
public:
    // Each returns the area to repaint, in the picture's pixels at `transform`.
    QRect show(MapPoint centre, const MapTransform& transform);
    QRect hide(const MapTransform& transform);
    bool shown() const { return centre_.has_value(); }

    void paint(QPainter& painter, const MapTransform& transform, const QRect& area) const override;

private:
    QRect area(const MapTransform& transform) const;
    std::optional<MapPoint> centre_;
};

} // namespace velmora
