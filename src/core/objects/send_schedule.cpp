/*
 * Holds one object's next sending time. changed and killed make it due now and restart the
 * interval at 30 seconds, or at the regular rate when that is shorter. Each sent then reckons the
 * next time and doubles the interval, capped at the regular rate.
 */
#include "core/objects/send_schedule.h"

#include <algorithm>

namespace velmora {

namespace {

long long firstInterval(long long regular) {
    return regular > 0 ? std::min(kObjectFirstRepeatSeconds, regular) : kObjectFirstRepeatSeconds;
}

} // namespace

ObjectSendSchedule::ObjectSendSchedule(long long regularSeconds)
    : regular_(std::max(0LL, regularSeconds)) {}

void ObjectSendSchedule::changed(long long now) {
    next_ = now;
    interval_ = firstInterval(regular_);
    killRepeatsLeft_.reset();
}

void ObjectSendSchedule::killed(long long now) {
    next_ = now;
    interval_ = firstInterval(regular_);
    killRepeatsLeft_ = kKilledObjectRepeats;
}

void ObjectSendSchedule::sent(long long now) {
    last_ = now;
    // With a regular rate of 600, a live object is sent at 0, 30, 90, 210, 450, 930, and every 600
    // seconds after that. A killed one is sent at 0, 30, 90 and 210, and then no more.
    const bool repeats = killRepeatsLeft_ ? *killRepeatsLeft_ > 0 : regular_ > 0;
    if (!repeats) {
        next_.reset();
        return;
    }
    if (killRepeatsLeft_) {
        --*killRepeatsLeft_;
    }
    next_ = now + interval_;
    interval_ *= 2;
    if (regular_ > 0) {
        interval_ = std::min(interval_, regular_);
    }
}

} // namespace velmora
