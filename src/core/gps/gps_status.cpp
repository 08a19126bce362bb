/*
 * Folds GPS reports into the status line's state and words. Each update() keeps the fields a
 * report leaves absent, so the fix comes from one kind of line and the satellite count from
 * another. text() reads only that kept state.
 */
#include "core/gps/gps_status.h"

namespace velmora {

void GpsStatus::update(const GpsReport& report) {
    // An absent field keeps its earlier value: a SKY report without a fix leaves the fix state
    // from RMC as it was.
    if (report.hasFix) {
        hasFix_ = *report.hasFix;
    }
    if (report.fixDimensions) {
        fixDimensions_ = *report.fixDimensions;
    }
    if (report.satellitesUsed) {
        satellitesUsed_ = report.satellitesUsed;
    }
}

std::string GpsStatus::text() const {
    if (!hasFix_) {
        return "GPS: no fix";
    }
    std::string text = "GPS: " + std::to_string(fixDimensions_) + "D fix";
    // With no satellite count ever given, the text stops at the fix: "GPS: 2D fix".
    if (satellitesUsed_) {
        text += ", " + std::to_string(*satellitesUsed_) +
                (*satellitesUsed_ == 1 ? " satellite" : " satellites");
    }
    return text;
}

std::string gpsdUnreachableText(int retrySeconds) {
    return "GPS: gpsd not reachable, retrying in " + std::to_string(retrySeconds) + " s";
}

std::string gpsDeviceUnreachableText(const std::string& device, int retrySeconds) {
    // An empty device name means none was configured, not that it failed to open.
    const std::string what = device.empty() ? "no serial device set" : device + " not readable";
    return "GPS: " + what + ", retrying in " + std::to_string(retrySeconds) + " s";
}

} // namespace velmora
