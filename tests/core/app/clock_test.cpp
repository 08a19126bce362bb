// Calendar arithmetic across days, months and years, and the time-of-day text.
#include "core/app/clock.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct AddCase {
    LocalDateTime start;
    long long minutes;
    LocalDateTime expected;
};

TEST(Clock, AddMinutesCrossesDaysMonthsAndYears) {
    const AddCase cases[] = {
        {{2026, 12, 12, 14, 3, 22}, 0, {2026, 12, 12, 14, 3, 22}},
        {{2026, 12, 12, 23, 50, 0}, 15, {2026, 12, 13, 0, 5, 0}},
        {{2026, 12, 31, 23, 59, 9}, 1, {2027, 1, 1, 0, 0, 9}},
        {{2028, 2, 28, 12, 0, 0}, 1440, {2028, 2, 29, 12, 0, 0}},
        {{2027, 3, 1, 0, 10, 0}, -20, {2027, 2, 28, 23, 50, 0}},
    };
    for (const auto& c : cases) {
        const LocalDateTime r = addMinutes(c.start, c.minutes);
        EXPECT_EQ(r.year, c.expected.year);
        EXPECT_EQ(r.month, c.expected.month);
        EXPECT_EQ(r.day, c.expected.day);
        EXPECT_EQ(r.hour, c.expected.hour);
        EXPECT_EQ(r.minute, c.expected.minute);
        EXPECT_EQ(r.second, c.expected.second);
    }
}

TEST(Clock, TimeOfDayIsTwoDigitFields) {
    EXPECT_EQ(formatTimeOfDay({2026, 1, 1, 14, 3, 22}), "14:03:22");
    EXPECT_EQ(formatTimeOfDay({2026, 1, 1, 0, 0, 0}), "00:00:00");
}

} // namespace
} // namespace velmora
