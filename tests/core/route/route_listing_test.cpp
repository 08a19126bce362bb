// The route window's caption and fixed-width list lines.
#include "core/route/route_listing.h"
#include "support/route_fixtures.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::routeOf;
using testing::waypoint;

// The time is 23:58:30 on the last day of the year, so a five-minute leg carries the listing into
// the next day and the next year.
const LocalDateTime kLateEvening{2026, 12, 31, 23, 58, 30};

// Trailing zeros and a bare point are dropped, so 7.0 prints as "7". 6.96 also rounds up to "7",
// and 0.04 rounds down to "0".
TEST(DistanceText, RoundsToOneDecimalInShortestForm) {
    const std::pair<float, const char*> cases[] = {
        {12.25F, "12.2"}, {12.35F, "12.4"},       {7.0F, "7"},
        {6.96F, "7"},     {0.04F, "0"},           {0.05F, "0.1"},
        {0.0F, "0"},      {12345.67F, "12345.7"}, {100000.0F, "100000"},
    };
    for (const auto& [kilometres, text] : cases) {
        EXPECT_EQ(distanceText(kilometres), text) << kilometres;
    }
}

// The speed is the distance times 60 over the minutes. For example, 20.6 km in 1 minute is 1236,
// which fits in four characters and prints as "1236.0". 205.8 km in 1 minute is 12348, which is
// cut to "1234" before the decimal is added. Zero minutes gives "0.0", and negative minutes give a
// negative speed.
TEST(SpeedText, CutsToFourCharactersThenWritesOneDecimal) {
    struct Case {
        const char* distance;
        std::int16_t minutes;
        const char* speed;
    };
    const Case cases[] = {
        {"10", 5, "120.0"},    {"1.2", 7, "10.3"},     {"10.3", 5, "123.0"}, // 123.6 cut to "123."
        {"20.6", 1, "1236.0"}, {"205.8", 1, "1234.0"}, {"0", 5, "0.0"},      {"12.3", 0, "0.0"},
        {"0.1", 7, "0.9"},     {"1", -5, "-12.0"},     {"3.8", 5, "45.6"},   {"0.4", 5, "4.8"},
        {"0.1", 24, "0.2"}, // 0.25: the half goes to the even digit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(speedText(c.distance, c.minutes), c.speed) << c.distance << " " << c.minutes;
    }
}

TEST(BuildRouteListing, OneWaypoint) {
    const RouteListing listing =
        buildRouteListing(routeOf({waypoint(51.5, -0.125, 0, "A")}), kLateEvening);
    EXPECT_EQ(listing.caption, "Destination Information - A to A");
    ASSERT_EQ(listing.list1.size(), 1U);
    // Latitude 51.5 is written as 51 degrees and 30.00 minutes. Longitude -0.125 is 7.50 minutes
    // west, with three degree digits. The first waypoint has no previous point, so its distance is
    // 0.
    EXPECT_EQ(listing.list1[0], "2026-12-31 23:58:30  0    51.30.00N    000.07.50W   0         ");
    ASSERT_EQ(listing.list2.size(), 1U);
    // The second list holds the speed, the bearing and the waypoint name.
    EXPECT_EQ(listing.list2[0], "   0.0    0 A");
}

TEST(BuildRouteListing, ListsLegsAcrossMidnight) {
    const Route route = routeOf({waypoint(51.0, 0.0, 0, "Ash"), waypoint(51.1, 0.0, 5, "Bay"),
                                 waypoint(51.1, -0.1, 3, "Cove"), waypoint(51.1, -0.1, 0, "Dock")});
    // Each time is the previous time plus that waypoint's minutes: 23:58:30 plus 5 gives 00:03:30
    // on the next day, and plus 3 gives 00:06:30.
    const RouteListing listing = buildRouteListing(route, kLateEvening);
    EXPECT_EQ(listing.caption, "Destination Information - Ash to Dock");
    // A tenth of a degree of latitude gives 11.1 km. A tenth of a degree of longitude at 51.1
    // degrees north comes to about 7 km, shown as "7".
    const std::vector<std::string> list1 = {
        "2026-12-31 23:58:30  0    51.00.00N    000.00.00E   0         ",
        "2027-01-01 00:03:30  5    51.06.00N    000.00.00E   11.1      ",
        "2027-01-01 00:06:30  3    51.06.00N    000.06.00W   7         ",
        "2027-01-01 00:06:30  0    51.06.00N    000.06.00W   0         ",
    };
    const std::vector<std::string> list2 = {
        "   0.0    0 Ash",
        " 133.0    0 Bay",  // 11.1 km in 5 minutes: 133.2 cut to "133."
        " 140.0  270 Cove", // 7 km in 3 minutes
        "   0.0  270 Dock", // same place: the bearing above repeats
    };
    EXPECT_EQ(listing.list1, list1);
    EXPECT_EQ(listing.list2, list2);
}

TEST(BuildRouteListing, OverlongFieldsAreKeptWhole) {
    // The date formatter can be swapped out. Here it returns 25 characters, wider than its column.
    const auto longFormat = [](const LocalDateTime&) { return std::string(25, 'T'); };
    const RouteListing listing = buildRouteListing(routeOf({waypoint(1234.5, -1234.5, -1234, "X")}),
                                                   kLateEvening, longFormat);
    // Fields wider than their columns push the later columns right instead of being cut.
    EXPECT_EQ(listing.list1[0],
              std::string(25, 'T') + " -1234 1234.30.00N  1234.30.00W  0         ");
}

TEST(BuildRouteListing, EmptyRouteKeepsTheNewCaption) {
    // A route with no entries gets the caption "New" and no lines in either list.
    const RouteListing listing = buildRouteListing(Route{}, kLateEvening);
    EXPECT_EQ(listing.caption, "Destination Information - New");
    EXPECT_TRUE(listing.list1.empty());
    EXPECT_TRUE(listing.list2.empty());
}

} // namespace
} // namespace velmora
