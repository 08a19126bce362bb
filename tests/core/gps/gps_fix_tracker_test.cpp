/*
 * Checks GpsFixTracker, which turns GPS reports and clock ticks into the answer for the station's
 * own position. It gives the latest fix while one is current. Once sixty seconds pass without a
 * fix, it gives no GPS position, meaning the settings' position is used, and says a fallback note
 * once. Each table row replays timed reports and ticks on a fresh tracker and checks the position
 * answered and whether the note is due at that step. Other cases check that motion from one
 * sentence and altitude from the next end in one position, and pin the note's text.
 */
#include "core/gps/gps_fix_tracker.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using std::chrono::milliseconds;
using namespace std::chrono_literals;

// At `at` seconds: a report (a fix at `latitude`, or no fix), or only a clock tick.
struct TrackerStep {
    // Seconds after the time the tracker was built with.
    int at = 0;
    // A Tick step calls tick; Fix and NoFix steps build a report and call report.
    enum { Tick, Fix, NoFix } what = Tick;
    double latitude = 0.0;
    // What the tracker answers: the latitude to use (empty: the settings'), and the note.
    std::optional<double> uses{};
    bool note = false;
};

struct TrackerCase {
    std::string name;
    std::vector<TrackerStep> steps;
};

// A Fix report carries the row's latitude with a fixed longitude of 10. A NoFix report leaves the
// position unset.
GpsReport reportOf(const TrackerStep& step) {
    GpsReport report;
    report.hasFix = step.what == TrackerStep::Fix;
    if (step.what == TrackerStep::Fix) {
        report.latitude = step.latitude;
        report.longitude = 10.0;
    }
    return report;
}

class OwnPositionFallback : public ::testing::TestWithParam<TrackerCase> {};

TEST_P(OwnPositionFallback, FollowsTheFixAndFallsBackAfterAMinute) {
    // When no fix has come, the sixty seconds count from construction, as NoFixSinceStart shows at
    // 60 s.
    const milliseconds start = 1000s;
    GpsFixTracker tracker(start);
    for (const TrackerStep& step : GetParam().steps) {
        const milliseconds now = start + std::chrono::seconds(step.at);
        const OwnPositionAnswer answer = step.what == TrackerStep::Tick
                                             ? tracker.tick(now)
                                             : tracker.report(reportOf(step), now);
        // Tags any failure below with the step's time, so the failing step of a row can be found.
        SCOPED_TRACE("at " + std::to_string(step.at) + " s");
        EXPECT_EQ(answer.gps.has_value(), step.uses.has_value());
        if (answer.gps && step.uses) {
            EXPECT_EQ(answer.gps->latitude, *step.uses);
        }
        EXPECT_EQ(answer.sayFallbackNote, step.note);
    }
}

using S = TrackerStep;

// A fix 59 s old is still used, and a fix at 60 s restarts the minute. The fallback comes 60 s
// after the last fix whether no-fix reports or only ticks arrive in between, because a no-fix
// report does not restart the minute. The note is due only at the step that falls back, and a new
// fix re-arms it, so each loss is said once.
INSTANTIATE_TEST_SUITE_P(Table, OwnPositionFallback,
                         ::testing::Values(TrackerCase{"FixFollowed",
                                                       {{0, S::Fix, 50.0, 50.0},
                                                        {1, S::Fix, 50.1, 50.1},
                                                        {2, S::Tick, 0, 50.1}}},
                                           TrackerCase{"HeldThroughAShortLoss",
                                                       {{0, S::Fix, 50.0, 50.0},
                                                        {10, S::NoFix, 0, 50.0},
                                                        {59, S::Tick, 0, 50.0},
                                                        {60, S::Fix, 51.0, 51.0},
                                                        {119, S::Tick, 0, 51.0}}},
                                           TrackerCase{"FallsBackOnceAfterSixtySeconds",
                                                       {{0, S::Fix, 50.0, 50.0},
                                                        {30, S::NoFix, 0, 50.0},
                                                        {60, S::Tick, 0, std::nullopt, true},
                                                        {61, S::NoFix, 0, std::nullopt, false},
                                                        {500, S::Tick, 0, std::nullopt, false}}},
                                           TrackerCase{"SilentReceiverFallsBackToo",
                                                       {{0, S::Fix, 50.0, 50.0},
                                                        {59, S::Tick, 0, 50.0},
                                                        {61, S::Tick, 0, std::nullopt, true}}},
                                           TrackerCase{"NoFixSinceStart",
                                                       {{0, S::Tick, 0, std::nullopt},
                                                        {20, S::NoFix, 0, std::nullopt},
                                                        {60, S::NoFix, 0, std::nullopt, true},
                                                        {90, S::Tick, 0, std::nullopt}}},
                                           TrackerCase{"EachLossSaidOnce",
                                                       {{0, S::Fix, 50.0, 50.0},
                                                        {60, S::Tick, 0, std::nullopt, true},
                                                        {70, S::Fix, 52.0, 52.0},
                                                        {130, S::Tick, 0, std::nullopt, true},
                                                        {131, S::Tick, 0, std::nullopt}}}),
                         [](const auto& info) { return info.param.name; });

// The RMC report gives speed and course, and the GGA report 100 ms later gives altitude without
// them. The answer keeps RMC's 12.5 m/s at 90° beside GGA's 120 m, so a report lacking a field
// does not clear the one already held.
TEST(OwnPositionFallback, MotionAndAltitudeComeFromTheSentencesThatGiveThem) {
    GpsFixTracker tracker(0ms);
    GpsReport rmc;
    rmc.hasFix = true;
    rmc.latitude = 50.0;
    rmc.longitude = 8.0;
    rmc.speedMetresPerSecond = 12.5;
    rmc.courseDegrees = 90.0;
    GpsReport gga = rmc;
    gga.speedMetresPerSecond.reset();
    gga.courseDegrees.reset();
    gga.altitudeMetres = 120.0;
    tracker.report(rmc, 1000ms);
    const OwnPositionAnswer answer = tracker.report(gga, 1100ms);
    ASSERT_TRUE(answer.gps);
    EXPECT_EQ(*answer.gps, (GpsPosition{50.0, 8.0, 120.0, 12.5, 90.0}));
}

// The note names the same 60 s limit the table rows use.
TEST(OwnPositionFallback, NoteSaysWhatHappened) {
    EXPECT_EQ(gpsFallbackNote(), "GPS: no fix for 60 s, using the position in the settings");
}

} // namespace
} // namespace velmora
