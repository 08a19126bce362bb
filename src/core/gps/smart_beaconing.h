// SmartBeaconing: when a moving station sends its position. The interval shortens in
// proportion to speed, from the slow rate at the slow speed down to the fast rate at the fast
// speed; a turn sharper than turn angle + turn slope / speed sends at once ("corner pegging"),
// but never sooner than the turn time after the last beacon. A parked station sends at the slow
// rate. The parameters and defaults are those of Direwolf's SMARTBEACONING line.
#pragma once

#include "core/app/settings.h"
#include "core/gps/gps_report.h"

#include <chrono>
#include <optional>

namespace velmora {

// Direwolf, given values it refuses, falls back to exactly these ("Using default 60 MPH", "180
// seconds", "5 MPH", "1800 seconds", "15 seconds", "30 degrees", "255 deg*mph").
inline constexpr SmartBeaconingNumbers kSmartBeaconingDefaults{};

struct SmartBeaconingParameters {
    double fastSpeedMph = kSmartBeaconingDefaults.fastSpeedMph;
    std::chrono::seconds fastRate{kSmartBeaconingDefaults.fastRateSeconds};
    double slowSpeedMph = kSmartBeaconingDefaults.slowSpeedMph;
    std::chrono::seconds slowRate{kSmartBeaconingDefaults.slowRateSeconds};
    std::chrono::seconds turnTime{kSmartBeaconingDefaults.turnTimeSeconds};
    double turnAngleDegrees = kSmartBeaconingDefaults.turnAngleDegrees;
    double turnSlope = kSmartBeaconingDefaults.turnSlope; // degrees times mph
    bool operator==(const SmartBeaconingParameters&) const = default;
};

// The schedule the settings' seven numbers make.
[[nodiscard]] SmartBeaconingParameters smartBeaconingParameters(const SmartBeaconingNumbers& n);

inline constexpr double kMphPerMetrePerSecond = 3600.0 / 1609.344;

// The interval between beacons at `speedMph`: the slow rate at or below the slow speed, the
// fast rate at or above the fast speed, fast rate × fast speed / speed between them (never
// longer than the slow rate).
[[nodiscard]] std::chrono::milliseconds smartBeaconInterval(const SmartBeaconingParameters& p,
                                                            double speedMph);

// The heading change from `from` to `to`, 0 to 180 degrees, either way round.
[[nodiscard]] double headingChange(double from, double to);

class SmartBeaconScheduler {
public:
    using Milliseconds = std::chrono::milliseconds;

    explicit SmartBeaconScheduler(SmartBeaconingParameters parameters = {});

    // A GPS report: a fix's speed and course become the motion the next answers go by;
    // reports without a fix change nothing.
    void report(const GpsReport& report);
    // Whether a beacon is due at `now`: the first as soon as a fix came, then by rate or turn.
    [[nodiscard]] bool due(Milliseconds now) const;
    // The time the rate alone makes the next beacon due (a turn may bring it forward): long
    // past until the first beacon, empty before the first fix.
    [[nodiscard]] std::optional<Milliseconds> nextByRate() const;
    // A beacon went out at `now`, by this schedule or by Beacon Now.
    void beaconSent(Milliseconds now);
    // due(now), and if so beaconSent(now): true when the caller must send the beacon now.
    bool poll(Milliseconds now);

private:
    SmartBeaconingParameters parameters_;
    bool moving_ = false; // a fix has come
    double speedMph_ = 0.0;
    std::optional<double> course_;
    std::optional<Milliseconds> lastSent_;
    std::optional<double> courseSent_;

    [[nodiscard]] bool turnedEnough(Milliseconds now) const;
};

} // namespace velmora
