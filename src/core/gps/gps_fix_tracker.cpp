/*
 * Keeps the own station's position from GPS reports. report() merges a report that has a fix and
 * both coordinates into the kept position, then always runs tick(). tick() drops the position once
 * fallbackAfter_ has passed since the last fix, or since `start` when no fix came. It raises the
 * note once per loss. Callers also call tick() on a timer, so the fallback comes even when no
 * lines arrive.
 */
#include "core/gps/gps_fix_tracker.h"

namespace velmora {

GpsFixTracker::GpsFixTracker(Milliseconds start, Milliseconds fallbackAfter)
    : fallbackAfter_(fallbackAfter), lastFix_(start) {}

OwnPositionAnswer GpsFixTracker::report(const GpsReport& report, Milliseconds now) {
    // A report without a fix, or without either coordinate, changes nothing here but still goes
    // through tick(), so it cannot hold the position past the fallback time.
    if (report.hasFix.value_or(false) && report.latitude && report.longitude) {
        GpsPosition position = position_.value_or(GpsPosition{});
        position.latitude = *report.latitude;
        position.longitude = *report.longitude;
        // A GGA fix has no motion and an RMC fix no altitude: each keeps what the other gave.
        if (report.altitudeMetres) {
            position.altitudeMetres = report.altitudeMetres;
        }
        if (report.speedMetresPerSecond) {
            position.speedMetresPerSecond = report.speedMetresPerSecond;
        }
        if (report.courseDegrees) {
            position.courseDegrees = report.courseDegrees;
        }
        position_ = position;
        lastFix_ = now;
        // A new fix rearms the note, so the next loss is told again.
        noteSaid_ = false;
    }
    return tick(now);
}

OwnPositionAnswer GpsFixTracker::tick(Milliseconds now) {
    OwnPositionAnswer answer;
    // With the defaults and `start` 0 and no fix: tick(59999) gives no position and no note,
    // tick(60000) sets the note, and tick(61000) clears it again.
    if (now - lastFix_ >= fallbackAfter_) {
        position_.reset();
        answer.sayFallbackNote = !noteSaid_;
        noteSaid_ = true;
    }
    answer.gps = position_;
    return answer;
}

std::string gpsFallbackNote() {
    return "GPS: no fix for 60 s, using the position in the settings";
}

} // namespace velmora
