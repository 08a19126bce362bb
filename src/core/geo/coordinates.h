// Conversions between the coordinate texts (APRS and dotted forms) and decimal degrees.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

// Dotted text ("51.30.00N", "000.07.30W") to decimal degrees, north and east positive;
// -1 when the text cannot be read.
float convertLatORLontoDecimal(const std::string& LatORLon);

// Decimal degrees to the dotted form (withDot) or the APRS form ("5130.00N", "00007.50W").
std::string convertDecimaltoLatORLon(double LatORLonDecimal, bool Lat, bool withDot);

// An APRS text ("5130.12N", "00007.45W") in decimal degrees, north and east positive, read as
// the maps read it; empty when it cannot be read.
[[nodiscard]] std::optional<double> readAprsDegrees(const std::string& LatORLon, bool Lat);

// Decimal degrees as people read them: degrees, minutes to the hundredth and the hemisphere,
// "51°16.81′N" and "0°21.59′W" (UTF-8); empty for a value that is no
// place (not finite, or beyond a thousand degrees).
[[nodiscard]] std::string readableCoordinate(double degrees, bool Lat);
// A latitude and a longitude in that form, a blank between: "51°16.81′N 0°21.59′W".
[[nodiscard]] std::string readablePosition(double lat, double lon);

// An APRS text to a map coordinate along one axis: Unit degrees per map unit, maxUnit the
// degree value at coordinate 0, minUnit the value at the opposite edge. -1 when the position
// lies off the map, cannot be read, or its coordinate does not fit 32 bits.
std::int32_t convertLatORLontoXY(const std::string& LatORLon, float Unit, float maxUnit,
                                 float minUnit, bool Lat);

} // namespace velmora
