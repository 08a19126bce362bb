// The GPS's state as the status line shows it: "GPS: 3D fix, 7 satellites", "GPS: no fix".
#pragma once

#include "core/gps/gps_report.h"

#include <string>

namespace velmora {

class GpsStatus {
public:
    // Takes what the report says and keeps the rest: satellites come from GGA or SKY, the fix
    // from RMC, GGA or TPV.
    void update(const GpsReport& report);
    [[nodiscard]] std::string text() const;
    [[nodiscard]] bool hasFix() const { return hasFix_; }

private:
    bool hasFix_ = false;
    int fixDimensions_ = 2; // a receiver that never tells (RMC only) has given a position only
    std::optional<int> satellitesUsed_;
};

// "GPS: gpsd not reachable, retrying in 8 s".
[[nodiscard]] std::string gpsdUnreachableText(int retrySeconds);
// "GPS: /dev/ttyACM0 not readable, retrying in 8 s": a receiver not plugged in, or gone ("GPS:
// no serial device set, ..." without a device).
[[nodiscard]] std::string gpsDeviceUnreachableText(const std::string& device, int retrySeconds);

} // namespace velmora
