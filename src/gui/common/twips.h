// The windows are laid out in twips, the map's units: 15 to a pixel on a 96 dpi screen.
#pragma once

#include "core/geo/map_scale.h"

#include <QRect>

namespace velmora {

// To the nearest pixel, so that a control's edges land where its twips put them.
constexpr int twipsToPixels(int twips) {
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

inline QRect twipRect(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

} // namespace velmora
