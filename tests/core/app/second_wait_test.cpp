// The splash's pause ends when the seconds value changes, or at its safety limit.
#include "core/app/second_wait.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// A clock whose seconds value moves on after a given number of readings.
class SteppingClock : public Clock {
public:
    explicit SteppingClock(int readingsPerSecond) : perSecond_(readingsPerSecond) {}
    mutable int readings = 0;
    LocalDateTime now() const override {
        LocalDateTime t{2026, 1, 1, 12, 0, 58};
        t.second = (58 + readings++ / perSecond_) % 60;
        return t;
    }

private:
    int perSecond_;
};

TEST(WaitForNextSecond, StopsAtTheFirstChangedReading) {
    SteppingClock clock(5); // seconds 58 for five readings, then 59
    EXPECT_EQ(waitForNextSecond(clock), 6);
}

TEST(WaitForNextSecond, RunsTheWorkBetweenReadingsWhileItWaits) {
    SteppingClock clock(5);
    int runs = 0;
    EXPECT_EQ(waitForNextSecond(clock, std::chrono::milliseconds(1100), [&] { ++runs; }), 6);
    EXPECT_EQ(runs, 4); // after readings 2 to 5, not after the one that ends the wait
}

TEST(WaitForNextSecond, AStoppedClockEndsAtTheLimit) {
    SteppingClock clock(1 << 30);
    const auto start = std::chrono::steady_clock::now();
    waitForNextSecond(clock, std::chrono::milliseconds(30));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(30));
    EXPECT_LT(waited, std::chrono::seconds(1));
}

} // namespace
} // namespace velmora
