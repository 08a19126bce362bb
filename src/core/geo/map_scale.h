// The calibration numbers of a map window and what is computed from them: units, pointer
// read-out and scroll ranges. Lengths are map units (twips), the origin the picture's top-left.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

// Map units per screen pixel: the picture is drawn at one picture pixel per pixel.
inline constexpr int kTwipsPerPixel = 15;

struct MapScale {
    float topLat = 0;
    float leftLon = 0;
    float bottomLat = 0;
    float rightLon = 0;
    float mapWidth = 0; // the picture's size
    float mapHeight = 0;
    float xUnit = 0; // degrees of longitude per map unit (negative on a normal map)
    float yUnit = 0; // degrees of latitude per map unit

    // The four corner numbers from the calibration texts (Label1, Label2, Label4, Label5).
    void setCorners(const std::string& topLatText, const std::string& leftLonText,
                    const std::string& bottomLatText, const std::string& rightLonText);
    // xUnit and yUnit from the corners and the picture's size. A zero span counts as the corner
    // value itself, and a zero unit as 1; so does a picture of no size, so nothing divides by 0.
    void updateScale();

    bool operator==(const MapScale&) const = default;
};

struct PointerReadout {
    double latitude = 0;
    double longitude = 0;
    std::string Text1; // "Latitude 51.30.00N Longitude 000.07.45W"
    std::string Text2; // "Decimal Latitude 51.5 Longitude -0.1292"
};

// The position under the pointer at (x, y), linear between the corners.
PointerReadout pointerReadout(const MapScale& scale, double x, double y);

// The maximum of a map window's scroll bar: the picture's outer length less the window's inner
// length less `room` (the strip or panel beside the map), rounded half to even and never below 0.
std::int32_t scrollMaximum(double pictureLength, double innerLength, double room);

// Where the horizontal scroll bar goes after a map is loaded: half its maximum (rounded half to
// even); nullopt when the maximum is 1 or less and the position stays.
std::optional<std::int32_t> centredScrollPosition(std::int32_t maximum);

} // namespace velmora
