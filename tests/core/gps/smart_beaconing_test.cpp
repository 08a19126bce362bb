/*
 * Checks the smart beaconing scheduler by simulating drives of one report a second, built from
 * legs of constant speed and course. The seconds at which poll says a beacon is due are compared
 * with a table. The cases show the beacon rate scaling with speed between the slow and fast
 * settings. They also show corner beacons once the course has turned far enough for the speed, but
 * never sooner than the turn time. Separate tests check the interval formula, the defaults, the
 * settings conversion and the heading difference.
 */
#include "core/gps/smart_beaconing.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using namespace std::chrono_literals;

// Exact metres per second in one mile per hour.
constexpr double kMetresPerSecondPerMph = 0.44704;

// From second `from` on, the car goes at `mph` on `course`, which turns `turnPerSecond`
// degrees each second.
struct Leg {
    int from = 0;
    double mph = 0.0;
    double course = 0.0;
    double turnPerSecond = 0.0;
};

struct DriveCase {
    std::string name;
    std::vector<Leg> legs;
    int end = 0;
    std::vector<int> beacons; // the seconds a beacon goes out
};

// Uses the last leg whose start is not after this second, so legs must be listed in order. The
// course advances by turnPerSecond for each second into the leg and is not wrapped at 360.
GpsReport reportAt(const std::vector<Leg>& legs, int second) {
    const Leg* leg = &legs.front();
    for (const Leg& candidate : legs) {
        if (candidate.from <= second) {
            leg = &candidate;
        }
    }
    GpsReport report;
    report.hasFix = true;
    report.latitude = 50.0;
    report.longitude = 8.0;
    report.speedMetresPerSecond = leg->mph * kMetresPerSecondPerMph;
    report.courseDegrees = leg->course + leg->turnPerSecond * (second - leg->from);
    return report;
}

// One report a second, the scheduler asked after each, as the program's timer would.
std::vector<int> beaconTimes(const DriveCase& drive) {
    SmartBeaconScheduler scheduler;
    std::vector<int> sent;
    for (int second = 0; second <= drive.end; ++second) {
        scheduler.report(reportAt(drive.legs, second));
        // The tables show that a true poll restarts the interval from that second; for example,
        // the beacon at 195 is followed by one at 375.
        if (scheduler.poll(seconds(second))) {
            sent.push_back(second);
        }
    }
    return sent;
}

// In the second case, a turn at 185 comes five seconds after the beacon at 180, so it waits until
// 195 for the 15 s turn time.
class SmartBeaconingDrive : public ::testing::TestWithParam<DriveCase> {};

// At 10 mph, the 45° turn at 100 stays under 55.5°, but at 200 the course is 90° from the one at
// the last beacon. The turn is therefore measured from the last beacon, not the last report, and
// 1280 is 200 + 1080. Once parked from 700, the next beacon is 580 + 1800 = 2380. The steady curve
// passes 34.25° every 35 s.
TEST_P(SmartBeaconingDrive, BeaconsAtTheExpectedTimes) {
    EXPECT_EQ(beaconTimes(GetParam()), GetParam().beacons);
}

// Defaults: fast 60 mph every 180 s, slow 5 mph every 1800 s, turn time 15 s, turn angle 30°,
// slope 255: at 60 mph a turn counts from 34.25°, at 10 mph from 55.5°.
INSTANTIATE_TEST_SUITE_P(
    Table, SmartBeaconingDrive,
    ::testing::Values(
        DriveCase{"StraightRightAngleTurnStop",
                  // Parked from 700 s; the course a parked receiver gives wanders and pegs no
                  // corner.
                  {{0, 60, 0}, {400, 60, 90}, {700, 0, 90}, {1000, 0, 200}},
                  2500,
                  {0, 180, 360, 400, 580, 2380}},
        DriveCase{"TurnSoonAfterABeaconWaitsForTheTurnTime",
                  {{0, 60, 0}, {185, 60, 90}},
                  400,
                  {0, 180, 195, 375}},
        DriveCase{"HalfTheFastSpeedTwiceTheInterval", {{0, 30, 45}}, 800, {0, 360, 720}},
        DriveCase{"SlowTurnNeedsASharperAngle",
                  {{0, 10, 0}, {100, 10, 45}, {200, 10, 90}},
                  1300,
                  {0, 200, 1280}},
        DriveCase{"SmallCourseChangeAcrossNorth", {{0, 60, 350}, {50, 60, 10}}, 200, {0, 180}},
        DriveCase{"SteadyCurve", {{0, 60, 0, 1.0}}, 200, {0, 35, 70, 105, 140, 175}},
        DriveCase{"Parked", {{0, 0, 0}}, 4000, {0, 1800, 3600}}),
    [](const auto& info) { return info.param.name; });

// The interval is the fast interval scaled by fast speed over speed: 30 mph gives 180 × 60 / 30 =
// 360 s, and 10 mph gives 1080 s. It is capped at the slow interval at 5.5 mph and below, and held
// at the fast one above 60 mph.
TEST(SmartBeaconingInterval, ShortensInProportionToSpeed) {
    const SmartBeaconingParameters defaults;
    const std::vector<std::pair<double, milliseconds>> table = {
        {0.0, 1800s}, {5.0, 1800s}, {5.5, 1800s}, {10.0, 1080s},
        {30.0, 360s}, {45.0, 240s}, {60.0, 180s}, {90.0, 180s},
    };
    for (const auto& [mph, interval] : table) {
        EXPECT_EQ(smartBeaconInterval(defaults, mph), interval) << mph << " mph";
    }
}

TEST(SmartBeaconingInterval, DefaultsAreDirewolfs) {
    const SmartBeaconingParameters defaults;
    EXPECT_EQ(defaults, (SmartBeaconingParameters{60.0, 180s, 5.0, 1800s, 15s, 30.0, 255.0}));
}

TEST(SmartBeaconingInterval, TheSettingsNumbersMakeTheSchedule) {
    EXPECT_EQ(smartBeaconingParameters(SmartBeaconingNumbers{}), SmartBeaconingParameters{});
    // Settings arrive as whole numbers in parameter order, and their seconds fields become
    // durations.
    EXPECT_EQ(smartBeaconingParameters(SmartBeaconingNumbers{70, 90, 4, 900, 20, 35, 240}),
              (SmartBeaconingParameters{70.0, 90s, 4.0, 900s, 20s, 35.0, 240.0}));
}

TEST(HeadingChange, IsTheSmallerAngleEitherWay) {
    // The change is the smaller way round, so 350 to 10 is 20 and 0 to 360 is 0.
    const std::vector<std::tuple<double, double, double>> table = {
        {350, 10, 20}, {10, 350, 20}, {0, 180, 180}, {90, 90, 0}, {0, 360, 0}, {270, 0, 90},
    };
    for (const auto& [from, to, change] : table) {
        EXPECT_DOUBLE_EQ(headingChange(from, to), change) << from << " to " << to;
    }
}

TEST(SmartBeaconScheduler, BeaconNowRestartsTheInterval) {
    SmartBeaconScheduler scheduler;
    GpsReport report;
    report.hasFix = true;
    report.speedMetresPerSecond = 60 * kMetresPerSecondPerMph;
    report.courseDegrees = 0.0;
    EXPECT_FALSE(scheduler.due(0s)); // nothing before the first fix
    scheduler.report(report);
    EXPECT_TRUE(scheduler.poll(0s));
    scheduler.beaconSent(100s);
    EXPECT_FALSE(scheduler.due(279s));
    // With beaconSent at 100 s and 60 mph, the next beacon by rate is 100 + 180 = 280 s.
    EXPECT_EQ(scheduler.nextByRate(), milliseconds(280s));
    EXPECT_TRUE(scheduler.due(280s));
}

TEST(SmartBeaconScheduler, ReportsWithoutAFixChangeNothing) {
    SmartBeaconScheduler scheduler;
    GpsReport noFix;
    noFix.hasFix = false;
    noFix.speedMetresPerSecond = 0.0;
    scheduler.report(noFix);
    // A no-fix report does not start the schedule, so nothing is due even at time zero.
    EXPECT_FALSE(scheduler.due(0s));
}

} // namespace
} // namespace velmora
