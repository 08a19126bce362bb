// The calibration numbers of a map window and what is computed from them.
#include "core/geo/map_scale.h"

#include "core/geo/coordinates.h"
#include "core/geo/decimal_text.h"

#include <cmath>

namespace velmora {

namespace {

// Gives degrees per map unit. A zero span is replaced by the corner value, and a zero length or
// zero result becomes 1. For example, leftLon -0.75, rightLon 0.25 and width 12000 give -1 /
// 12000.
float unitOf(float span, float corner, float length) {
    if (span == 0.0F) {
        span = corner;
    }
    const float unit = length == 0.0F ? 0.0F : span / length;
    return unit == 0.0F ? 1.0F : unit;
}

// For example, -0.00003 rounds to -0, which compares equal to 0 and so is printed as 0.
std::string decimalText(double value) {
    const double rounded = roundHalfEven(value, 4);
    return shortestDecimal(rounded == 0.0 ? 0.0 : rounded); // never "-0"
}

std::int32_t roundToWhole(double value) {
    return static_cast<std::int32_t>(std::nearbyint(value)); // the default mode: halves to even
}

} // namespace

void MapScale::setCorners(const std::string& topLatText, const std::string& leftLonText,
                          const std::string& bottomLatText, const std::string& rightLonText) {
    topLat = convertLatORLontoDecimal(topLatText);
    leftLon = convertLatORLontoDecimal(leftLonText);
    bottomLat = convertLatORLontoDecimal(bottomLatText);
    rightLon = convertLatORLontoDecimal(rightLonText);
}

void MapScale::updateScale() {
    xUnit = unitOf(leftLon - rightLon, leftLon, mapWidth);
    yUnit = unitOf(topLat - bottomLat, topLat, mapHeight);
}

// Each offset is the pixel times the unit, multiplied in float and rounded to seven places, then
// taken from the top-left corner. With the units above, x 6000 gives an offset of -0.5 and a
// longitude of -0.25.
PointerReadout pointerReadout(const MapScale& scale, double x, double y) {
    const double lonOffset = roundHalfEven(static_cast<float>(x) * scale.xUnit, 7);
    const double latOffset = roundHalfEven(static_cast<float>(y) * scale.yUnit, 7);
    PointerReadout readout;
    readout.longitude = scale.leftLon - lonOffset;
    readout.latitude = scale.topLat - latOffset;
    readout.Text2 = "Decimal Latitude " + decimalText(readout.latitude) + " Longitude " +
                    decimalText(readout.longitude);
    readout.Text1 = "Latitude " + convertDecimaltoLatORLon(readout.latitude, true, true) +
                    " Longitude " + convertDecimaltoLatORLon(readout.longitude, false, true);
    return readout;
}

// For example, picture 12000, inner 9000 and room 500 give 12000 - 8500 = 3500.
std::int32_t scrollMaximum(double pictureLength, double innerLength, double room) {
    const std::int32_t maximum = roundToWhole(pictureLength - (innerLength - room));
    return maximum < 0 ? 0 : maximum;
}

// Halves go to even, so a maximum of 5 gives 2 and a maximum of 3 also gives 2.
std::optional<std::int32_t> centredScrollPosition(std::int32_t maximum) {
    if (maximum <= 1) {
        return std::nullopt;
    }
    return roundToWhole(maximum / 2.0);
}

} // namespace velmora
