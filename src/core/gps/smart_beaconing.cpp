/*
 * Converts the seven SmartBeaconing settings into a schedule and tracks when a moving station
 * should beacon. report() keeps the latest speed and course from fixes. due() and poll() compare
 * those with the time, speed and course of the last beacon that beaconSent() recorded. poll() is
 * due() followed by beaconSent(). Callers must report beacons sent by other means through
 * beaconSent so that both the rate timer and the turn baseline restart.
 */
#include "core/gps/smart_beaconing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

SmartBeaconingParameters smartBeaconingParameters(const SmartBeaconingNumbers& n) {
    return {static_cast<double>(n.fastSpeedMph),     std::chrono::seconds(n.fastRateSeconds),
            static_cast<double>(n.slowSpeedMph),     std::chrono::seconds(n.slowRateSeconds),
            std::chrono::seconds(n.turnTimeSeconds), static_cast<double>(n.turnAngleDegrees),
            static_cast<double>(n.turnSlope)};
}

std::chrono::milliseconds smartBeaconInterval(const SmartBeaconingParameters& p, double speedMph) {
    using std::chrono::milliseconds;
    const milliseconds slow = p.slowRate;
    // Negated so that a NaN speed also takes the slow rate.
    if (!(speedMph > p.slowSpeedMph)) {
        return slow;
    }
    if (speedMph >= p.fastSpeedMph) {
        return p.fastRate;
    }
    const double fastMs = static_cast<double>(milliseconds(p.fastRate).count());
    // The interval is inversely proportional to speed. With 180 s at 60 mph, 30 mph gives 360 s;
    // any value that works out longer is capped at the slow rate.
    const auto interval = milliseconds(std::llround(fastMs * p.fastSpeedMph / speedMph));
    return std::min(interval, slow);
}

double headingChange(double from, double to) {
    // fmod folds differences beyond 360, and taking the shorter way round keeps the result within
    // 0 to 180. For example, 350 to 10 gives 340, then 20.
    const double change = std::fmod(std::fabs(to - from), 360.0);
    return change > 180.0 ? 360.0 - change : change;
}

SmartBeaconScheduler::SmartBeaconScheduler(SmartBeaconingParameters parameters)
    : parameters_(parameters) {}

void SmartBeaconScheduler::report(const GpsReport& report) {
    if (!report.hasFix.value_or(false)) {
        return;
    }
    // moving_ latches: once a fix has come, beacons stay scheduled even when later reports lack
    // one.
    moving_ = true;
    if (report.speedMetresPerSecond) {
        speedMph_ = *report.speedMetresPerSecond * kMphPerMetrePerSecond;
    }
    if (report.courseDegrees) {
        course_ = report.courseDegrees;
    }
}

std::optional<SmartBeaconScheduler::Milliseconds> SmartBeaconScheduler::nextByRate() const {
    if (!moving_) {
        return std::nullopt;
    }
    if (!lastSent_) {
        // The minimum time point makes the first beacon due at any `now`.
        return Milliseconds{std::numeric_limits<Milliseconds::rep>::min()};
    }
    return *lastSent_ + smartBeaconInterval(parameters_, speedMph_);
}

bool SmartBeaconScheduler::turnedEnough(Milliseconds now) const {
    // Below the slow speed the course a receiver gives wanders: no corner pegging there.
    if (!lastSent_ || !course_ || !courseSent_ || !(speedMph_ > parameters_.slowSpeedMph) ||
        now - *lastSent_ < parameters_.turnTime) {
        return false;
    }
    // Sharper turns are needed at lower speed. For example, 30 + 255 / 30 = 38.5 degrees at 30
    // mph.
    const double threshold = parameters_.turnAngleDegrees + parameters_.turnSlope / speedMph_;
    return headingChange(*courseSent_, *course_) > threshold;
}

bool SmartBeaconScheduler::due(Milliseconds now) const {
    const auto next = nextByRate();
    return next && (now >= *next || turnedEnough(now));
}

void SmartBeaconScheduler::beaconSent(Milliseconds now) {
    lastSent_ = now;
    // If no course was known at send time, turns cannot trigger until a later beacon records one.
    courseSent_ = course_;
}

bool SmartBeaconScheduler::poll(Milliseconds now) {
    if (!due(now)) {
        return false;
    }
    beaconSent(now);
    return true;
}

} // namespace velmora
