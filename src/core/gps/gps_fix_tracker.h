// Where the own station is: the GPS's position while it has a fix, held through short losses;
// after a minute without a fix, the position in the settings, said once on the status line.
// Driven by the reports and by clock ticks, on any steady time scale.
#pragma once

#include "core/gps/gps_report.h"

#include <chrono>
#include <optional>
#include <string>

namespace velmora {

struct GpsPosition {
    double latitude = 0.0;  // degrees, south negative
    double longitude = 0.0; // degrees, west negative
    std::optional<double> altitudeMetres{};
    std::optional<double> speedMetresPerSecond{};
    std::optional<double> courseDegrees{};
    bool operator==(const GpsPosition&) const = default;
};

struct OwnPositionAnswer {
    // The position to use; empty: the position in the settings.
    std::optional<GpsPosition> gps{};
    // True once per loss of the fix: the moment to show gpsFallbackNote().
    bool sayFallbackNote = false;
    bool operator==(const OwnPositionAnswer&) const = default;
};

class GpsFixTracker {
public:
    using Milliseconds = std::chrono::milliseconds;
    static constexpr Milliseconds kFallbackAfter{60'000};

    // `start` is the time the GPS was switched on: a fix is awaited from then.
    explicit GpsFixTracker(Milliseconds start, Milliseconds fallbackAfter = kFallbackAfter);

    OwnPositionAnswer report(const GpsReport& report, Milliseconds now);
    OwnPositionAnswer tick(Milliseconds now);

private:
    Milliseconds fallbackAfter_;
    Milliseconds lastFix_;
    std::optional<GpsPosition> position_;
    bool noteSaid_ = false;
};

// "GPS: no fix for 60 s, using the position in the settings".
[[nodiscard]] std::string gpsFallbackNote();

} // namespace velmora
