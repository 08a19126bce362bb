// The local clock and calendar arithmetic.
#include "core/app/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace velmora {

LocalDateTime SystemClock::now() const {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1 below. localtime_r is the
    // reentrant form, so no shared static tm is touched.
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalDateTime SystemClock::utcNow() const {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string formatTimeOfDay(const LocalDateTime& time) {
    char text[16];
    // Taking % 100 of each field keeps it to at most two digits (a sign aside), so the text always
    // fits the 16-byte buffer.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour % 100, time.minute % 100,
                  time.second % 100);
    return text;
}

namespace {

// Uses the chrono civil calendar: 1970-01-01 gives 0 and earlier dates give negative counts. The
// day is not checked against the month here.
long long daysSinceEpoch(const LocalDateTime& time) {
    using namespace std::chrono;
    const year_month_day date{year{time.year}, month{static_cast<unsigned>(time.month)},
                              day{static_cast<unsigned>(time.day)}};
    return static_cast<long long>(sys_days{date}.time_since_epoch().count());
}

} // namespace

long long secondsSinceEpoch(const LocalDateTime& time) {
    return daysSinceEpoch(time) * 86400 + time.hour * 3600LL + time.minute * 60LL + time.second;
}

LocalDateTime addMinutes(const LocalDateTime& time, long long minutes) {
    using namespace std::chrono;
    const long long start = daysSinceEpoch(time) * 1440 + time.hour * 60LL + time.minute;
    long long total = start + minutes;
    // Integer division truncates toward zero, so a negative total needs the correction below. For
    // example, total -1 gives days 0 and rest -1, which becomes rest 1439 and days -1, that is
    // 23:59 on 1969-12-31. The seconds are carried over unchanged.
    long long days = total / 1440;
    long long rest = total % 1440;
    if (rest < 0) {
        rest += 1440;
        --days;
    }
    const year_month_day result{sys_days{std::chrono::days{days}}};
    return {static_cast<int>(result.year()),
            static_cast<int>(static_cast<unsigned>(result.month())),
            static_cast<int>(static_cast<unsigned>(result.day())),
            static_cast<int>(rest / 60),
            static_cast<int>(rest % 60),
            time.second};
}

} // namespace velmora
