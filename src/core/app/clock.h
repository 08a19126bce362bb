// The local clock and calendar, behind an interface so that tests can set the time.
#pragma once

#include <string>

namespace velmora {

struct LocalDateTime {
    int year = 2000;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const LocalDateTime&) const = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;
    // The same moment in UTC, for texts that carry universal time (the NMEA sentence). A clock
    // that knows no time zone reads the same as now().
    virtual LocalDateTime utcNow() const { return now(); }
};

class SystemClock : public Clock {
public:
    LocalDateTime now() const override;
    LocalDateTime utcNow() const override;
};

// The time of day as "hh:mm:ss" (24-hour clock, as in 14:03:22).
std::string formatTimeOfDay(const LocalDateTime& time);

// The same moment `minutes` minutes later, across days, months and years.
LocalDateTime addMinutes(const LocalDateTime& time, long long minutes);

// Seconds since 1970-01-01 00:00:00 of the same calendar, for measuring intervals between
// readings of the clock.
long long secondsSinceEpoch(const LocalDateTime& time);

} // namespace velmora
