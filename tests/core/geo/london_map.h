// Greater London on a picture 1000 x 500 pixels, the map the geo tests plot on.
#pragma once

#include "core/geo/map_scale.h"

namespace velmora::testing {

inline MapScale londonMap() {
    MapScale scale;
    scale.setCorners("51.40.00N", "000.45.00W", "51.20.00N", "000.15.00E");
    scale.mapWidth = 1000 * kTwipsPerPixel;
    scale.mapHeight = 500 * kTwipsPerPixel;
    scale.updateScale();
    return scale;
}

} // namespace velmora::testing
