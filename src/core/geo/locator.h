// Maidenhead locators typed in as the station's own position.
#pragma once

#include <optional>
#include <string_view>

namespace velmora {

// A place in decimal degrees, north and east positive.
struct LatLon {
    double lat = 0;
    double lon = 0;

    bool operator==(const LatLon&) const = default;
};

// The centre of the square ("IO91", four characters) or sub-square ("IO91wm", six) that a
// locator names, its letters in either case and blanks around it allowed; nullopt for any other
// text.
[[nodiscard]] std::optional<LatLon> locatorPosition(std::string_view locator);

} // namespace velmora
