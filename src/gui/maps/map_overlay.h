// A layer drawn over a map picture: station labels, route lines, the selection ring and what
// else a map shows. The picture paints its overlays in order, each over the ones before.
#pragma once

#include "core/geo/map_transform.h"

class QPainter;
class QRect;

namespace velmora {

class MapOverlay {
public:
    virtual ~MapOverlay() = default;
    // Paints what falls in `area`, in the picture's own pixels at the transform's zoom.
    virtual void paint(QPainter& painter, const MapTransform& transform,
                       const QRect& area) const = 0;
};

} // namespace velmora
