// The shortened playback minute: read from VELMORA_MINUTE_MS, and the route window's timer
// running at that length.
#include "gui/route/playback_minute.h"
#include "route_fixture.h"

#include <QTimer>
#include <cstdlib>

namespace velmora {
namespace {

// Only a whole number of at least 1 is used. Unset, zero, negative, non-numeric, empty and
// fractional values all fall back to the full 60000.
TEST(PlaybackMinute, ComesFromTheEnvironmentWhenItHoldsAWholeNumberFromOne) {
    const struct {
        const char* value; // nullptr: not set
        int milliseconds;
    } cases[] = {
        {nullptr, 60000}, {"250", 250},   {"1", 1},    {"0", 60000},
        {"-5", 60000},    {"abc", 60000}, {"", 60000}, {"2.5", 60000},
    };
    // Each case sets or clears the variable before the call, so no value carries over from the
    // previous case.
    for (const auto& c : cases) {
        if (c.value == nullptr) {
            ::unsetenv(kMinuteEnvironmentVariable);
        } else {
            ::setenv(kMinuteEnvironmentVariable, c.value, 1);
        }
        EXPECT_EQ(playbackMinuteMilliseconds(), c.milliseconds) << (c.value ? c.value : "unset");
    }
    ::unsetenv(kMinuteEnvironmentVariable);
}

// The last service argument, 250, is the minute length in milliseconds.
TEST(PlaybackMinute, SetsTheRouteWindowsTimerWhilePlaying) {
    testing::FakeClock clock;
    testing::RecordingSender link;
    testing::ScriptedPrompt prompt;
    Settings settings;
    Form4 form(RouteWindowServices{clock, link, settings, prompt,
                                   [] { return std::filesystem::path(); }, nullptr,
                                   formatGeneralDateTime, 250});
    form.setDestinationName("Ash", 0);
    form.setWayCount(1);
    form.populateList1();
    auto* timer = form.findChild<QTimer*>("Timer1");
    form.play();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 250);
    EXPECT_EQ(form.timerInterval(), 60000); // what remote commands see
}

} // namespace
} // namespace velmora
