// The compressed position of a moving station's beacon: "/YYYYXXXX>csT", latitude and
// longitude in base 91, the symbol, and course and speed in the "cs" bytes (course / 4 and
// log1.08(knots + 1)).
#pragma once

#include <optional>
#include <string>

namespace velmora {

struct CompressedPositionFields {
    double latitude = 0.0;  // degrees, south negative
    double longitude = 0.0; // degrees, west negative
    char symbolTable = '/'; // "/", "\" or an overlay character (a digit or a capital)
    char symbolCode = '>';
    // Both or neither: without them the "cs" bytes are blanks.
    std::optional<double> courseDegrees{};
    std::optional<double> speedKnots{};
};

// The 13 bytes that follow the "!" or "=" of a position report.
[[nodiscard]] std::string compressedPosition(const CompressedPositionFields& fields);

} // namespace velmora
