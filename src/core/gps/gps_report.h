// What one line from a GPS receiver or from gpsd says: a position fix, the satellites in use,
// or both. Every field is optional: a line gives only what it carries.
#pragma once

#include <optional>

namespace velmora {

// A moment in UTC as the receiver gives it; the date is 0 when the line has none (GGA).
struct GpsUtcTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    double second = 0.0;
    bool operator==(const GpsUtcTime&) const = default;
};

struct GpsReport {
    // Absent when the line says nothing about the fix (a satellite view).
    std::optional<bool> hasFix{};
    // 2 or 3 when the line tells a 2D from a 3D fix.
    std::optional<int> fixDimensions{};
    std::optional<double> latitude{};  // degrees, south negative
    std::optional<double> longitude{}; // degrees, west negative
    std::optional<double> altitudeMetres{};
    std::optional<double> speedMetresPerSecond{};
    std::optional<double> courseDegrees{}; // true course, 0 to 360
    std::optional<int> satellitesUsed{};
    std::optional<GpsUtcTime> time{};
    bool operator==(const GpsReport&) const = default;
};

// What a reader made of one line: a report, a line of a kind it has no use for, or a line it
// refuses (a bad checksum, broken JSON, a field that is not what its kind says).
enum class GpsLineVerdict { Report, Ignored, Refused };

struct GpsLineResult {
    GpsLineVerdict verdict = GpsLineVerdict::Refused;
    GpsReport report{};
    bool operator==(const GpsLineResult&) const = default;
};

inline constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;

} // namespace velmora
