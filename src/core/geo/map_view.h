// The view a map window remembers of its map: the zoom, the map point at the middle of the
// window and the picture it belongs to, as one settings value ("0.5 12000 7500 /maps/a.jpg");
// a view that shows the whole picture has "fit" for its zoom, and fits whatever the window's size.
#pragma once

#include "core/geo/map_transform.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct MapView {
    bool fitted = false;
    double zoom = 1;
    MapPoint centre;
    std::string picture;
};

[[nodiscard]] std::string mapViewText(const MapView& view);
// Nothing for a text that is not zoom, two whole numbers and a path, or whose zoom lies outside
// kMinZoom..kMaxZoom.
[[nodiscard]] std::optional<MapView> parseMapView(std::string_view text);

} // namespace velmora
