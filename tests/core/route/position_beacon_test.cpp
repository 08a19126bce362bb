// The station's own position beacon: its text over the quadrants and edges, and its schedule.
#include "core/route/position_beacon.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(PositionBeaconText, WritesThePositionSymbolAndComment) {
    struct Case {
        const char* lat;
        const char* lon;
        const char* symbol;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        // the four quadrants
        {"51.4967", "-0.1246", "/-", "=5129.80N/00007.47W-Home"},
        {"40.5", "-74.25", "/-", "=4030.00N/07415.00W-Home"},
        {"-33.8568", "151.2153", "/-", "=3351.40S/15112.91E-Home"},
        {"-22.9", "-43.2", "/-", "=2254.00S/04312.00W-Home"},
        // the edges
        {"0", "0", "/-", "=0000.00N/00000.00E-Home"},
        {"90", "180", "/-", "=9000.00N/18000.00E-Home"},
        {"-90", "-180", "/-", "=9000.00S/18000.00W-Home"},
        {" 5.5 ", "0.25", "/-", "=0530.00N/00015.00E-Home"},
        // the symbol's table and code; one that is not two characters gives the house
        {"51.5", "-0.125", "\\>", "=5130.00N\\00007.50W>Home"},
        {"51.5", "-0.125", "/", "=5130.00N/00007.50W-Home"},
        {"51.5", "-0.125", "", "=5130.00N/00007.50W-Home"},
        // no position: unset, not a number, out of range
        {"", "-0.125", "/-", std::nullopt},
        {"51.5", "", "/-", std::nullopt},
        {"90.0001", "0", "/-", std::nullopt},
        {"0", "-180.5", "/-", std::nullopt},
        {"51.5N", "0", "/-", std::nullopt},
        {"1e1", "0", "/-", std::nullopt},
        {"nan", "0", "/-", std::nullopt},
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.myLat = c.lat;
        settings.myLon = c.lon;
        settings.mySymbol = c.symbol;
        settings.myComment = "Home";
        settings.beaconComment = "Tracking Without a GPS"; // the route playback's, not this one's
        EXPECT_EQ(positionBeaconText(settings), c.text) << c.lat << ' ' << c.lon << ' ' << c.symbol;
    }
}

// The PHG digits open the comment as the data extension; either may be left out.
TEST(PositionBeaconText, PutsThePhgExtensionBeforeTheOwnComment) {
    const struct {
        const char* phg;
        const char* comment;
        const char* text;
    } cases[] = {
        {"", "", "=5130.00N/00007.50W-"},
        {"5132", "", "=5130.00N/00007.50W-PHG5132"},
        {"", "Club hut", "=5130.00N/00007.50W-Club hut"},
        {"2360", "Club hut", "=5130.00N/00007.50W-PHG2360Club hut"},
        {" 2360 ", "Club hut", "=5130.00N/00007.50W-PHG2360Club hut"},
    };
    for (const auto& c : cases) {
        Settings settings;
        settings.myLat = "51.5";
        settings.myLon = "-0.125";
        settings.beaconComment = "Tracking Without a GPS";
        settings.myPhg = c.phg;
        settings.myComment = c.comment;
        EXPECT_EQ(positionBeaconText(settings), c.text) << c.phg << ' ' << c.comment;
    }
}

// The seconds from `from` to `until` at which the schedule lets a beacon go, asked once a second.
std::vector<long long> beaconSeconds(PositionBeaconSchedule& schedule, long long from,
                                     long long until, unsigned minutes) {
    std::vector<long long> at;
    for (long long now = from; now <= until; ++now) {
        if (schedule.due(now, minutes)) {
            at.push_back(now);
        }
    }
    return at;
}

TEST(PositionBeaconSchedule, FirstThirtySecondsAfterTheLinkComesUpThenEveryInterval) {
    PositionBeaconSchedule schedule;
    EXPECT_EQ(beaconSeconds(schedule, 0, 99, 1), std::vector<long long>{}); // link down
    schedule.linkUp(100);
    EXPECT_EQ(beaconSeconds(schedule, 100, 400, 2), (std::vector<long long>{130, 250, 370}));
    schedule.linkDown();
    EXPECT_EQ(beaconSeconds(schedule, 401, 1000, 2), std::vector<long long>{});
    schedule.linkUp(1000); // a new link starts over
    EXPECT_EQ(beaconSeconds(schedule, 1000, 1100, 2), std::vector<long long>{1030});
}

TEST(PositionBeaconSchedule, ZeroMinutesIsOff) {
    PositionBeaconSchedule schedule;
    schedule.linkUp(0);
    EXPECT_EQ(beaconSeconds(schedule, 0, 3600, 0), std::vector<long long>{});
}

TEST(PositionBeaconSchedule, PausedWhileARoutePlays) {
    PositionBeaconSchedule schedule;
    schedule.linkUp(0);
    EXPECT_EQ(beaconSeconds(schedule, 0, 60, 1), std::vector<long long>{30});
    schedule.playbackStarted();
    EXPECT_EQ(beaconSeconds(schedule, 61, 500, 1), std::vector<long long>{});
    // one fell due meanwhile: it goes 30 s after the route ends, then the interval runs again
    schedule.playbackStopped(500);
    EXPECT_EQ(beaconSeconds(schedule, 501, 650, 1), (std::vector<long long>{530, 590, 650}));
    // a short play before the next one is due leaves its time alone
    schedule.playbackStarted();
    schedule.playbackStopped(651);
    EXPECT_EQ(beaconSeconds(schedule, 651, 710, 1), std::vector<long long>{710});
}

} // namespace
} // namespace velmora
