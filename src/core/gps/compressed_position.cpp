#include "core/gps/compressed_position.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

constexpr double kLatitudeUnits = 380926.0;  // base-91 units per degree of latitude
constexpr double kLongitudeUnits = 190463.0; // and of longitude
constexpr long kLargestFourDigits = 91L * 91 * 91 * 91 - 1;
constexpr int kLargestSpeedDigit = 89; // "z": "{" would be read as a radio range
// Fix current, taken from an RMC sentence, made by software. Not the GGA source: its "cs"
// bytes are read as an altitude.
constexpr char kCompressionType = static_cast<char>(33 + (1 << 5) + (3 << 3) + 2);

void appendBase91(long value, std::string& out) {
    value = std::clamp(value, 0L, kLargestFourDigits);
    char digits[4];
    for (int i = 3; i >= 0; --i) {
        digits[i] = static_cast<char>('!' + value % 91);
        value /= 91;
    }
    out.append(digits, 4);
}

// A finite number or `fallback`: a NaN or an infinity must not reach a conversion to integer.
double finiteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

// Overlays go out as letters: "0" to "9" become "a" to "j".
char compressedTable(char table) {
    return table >= '0' && table <= '9' ? static_cast<char>('a' + (table - '0')) : table;
}

void appendCourseSpeed(const CompressedPositionFields& fields, std::string& out) {
    if (!fields.courseDegrees || !fields.speedKnots) {
        out += "   ";
        return;
    }
    const double course = std::clamp(finiteOr(*fields.courseDegrees, 0.0), 0.0, 360.0);
    const double knots = std::clamp(finiteOr(*fields.speedKnots, 0.0), 0.0, 1e6);
    // 0 stands for north as 360 does: course 358 rounds to 90, which is 0 again.
    const long courseDigit = std::lround(course / 4.0) % 90;
    const long speedDigit =
        std::min<long>(std::lround(std::log(knots + 1.0) / std::log(1.08)), kLargestSpeedDigit);
    out += static_cast<char>('!' + courseDigit);
    out += static_cast<char>('!' + speedDigit);
    out += kCompressionType;
}

} // namespace

std::string compressedPosition(const CompressedPositionFields& fields) {
    const double latitude = std::clamp(finiteOr(fields.latitude, 0.0), -90.0, 90.0);
    const double longitude = std::clamp(finiteOr(fields.longitude, 0.0), -180.0, 180.0);
    std::string out;
    out.reserve(13);
    out += compressedTable(fields.symbolTable);
    // Cut, not rounded, as the protocol's formula and its examples do.
    appendBase91(static_cast<long>(kLatitudeUnits * (90.0 - latitude)), out);
    appendBase91(static_cast<long>(kLongitudeUnits * (180.0 + longitude)), out);
    out += fields.symbolCode;
    appendCourseSpeed(fields, out);
    return out;
}

} // namespace velmora
