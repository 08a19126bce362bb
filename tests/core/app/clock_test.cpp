// Calendar arithmetic across days, months and years, and the time-of-day text.
#include "core/app/clock.h"

#include <gtest/gtest.h>

namespace velmora {

// Lets gtest print a LocalDateTime as year-month-day and time when a check fails. It sits in
// namespace velmora so argument lookup finds it.
void PrintTo(const LocalDateTime& t, std::ostream* out) {
    *out << t.year << "-" << t.month << "-" << t.day << " " << formatTimeOfDay(t);
}

namespace {

struct AddCase {
    LocalDateTime start;
    long long minutes;
    LocalDateTime expected;
};

TEST(Clock, AddMinutesCrossesDaysMonthsAndYears) {
    // Fields run year, month, day, hour, minute, second. 1440 minutes is one day and reaches the
    // leap day of a leap year. Going back 20 minutes crosses the end of a February without one,
    // and the seconds carry over unchanged.
    const AddCase cases[] = {
        {{2026, 12, 12, 14, 3, 22}, 0, {2026, 12, 12, 14, 3, 22}},
        {{2026, 12, 12, 23, 50, 0}, 15, {2026, 12, 13, 0, 5, 0}},
        {{2026, 12, 31, 23, 59, 9}, 1, {2027, 1, 1, 0, 0, 9}},
        {{2028, 2, 28, 12, 0, 0}, 1440, {2028, 2, 29, 12, 0, 0}},
        {{2027, 3, 1, 0, 10, 0}, -20, {2027, 2, 28, 23, 50, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(addMinutes(c.start, c.minutes), c.expected) << c.minutes;
    }
}

TEST(Clock, SecondsSinceEpochCountAcrossDaysAndYears) {
    EXPECT_EQ(secondsSinceEpoch({1970, 1, 1, 0, 0, 0}), 0);
    // 86400 seconds for the day plus 1 h 2 min 3 s, which is 3723.
    EXPECT_EQ(secondsSinceEpoch({1970, 1, 2, 1, 2, 3}), 86400 + 3723);
    EXPECT_EQ(secondsSinceEpoch({2027, 1, 1, 0, 0, 0}) -
                  secondsSinceEpoch({2026, 12, 31, 23, 59, 30}),
              30);
}

TEST(Clock, TimeOfDayIsTwoDigitFields) {
    EXPECT_EQ(formatTimeOfDay({2026, 1, 1, 14, 3, 22}), "14:03:22");
    EXPECT_EQ(formatTimeOfDay({2026, 1, 1, 0, 0, 0}), "00:00:00");
}

} // namespace
} // namespace velmora
