// The route window's setters and getter.
#include "core/route/route_holder.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Index 100 is the last of the route's slots, so this exercises the top of the array.
TEST(RouteHolder, SettersFillOneFieldOfOneEntry) {
    RouteHolder holder;
    holder.setLat("5130.00N", 100);
    holder.setLon("00007.50W", 100);
    holder.setDecimalLat(51.5, 100);
    holder.setDecimalLon(-0.125, 100);
    holder.setTimeFromLast(7, 100);
    holder.setDestinationName("Last", 100);
    const WayPointRecord& entry = holder.route().entries[100];
    EXPECT_EQ(entry, (WayPointRecord{"5130.00N", "00007.50W", 51.5, -0.125, 7, "Last"}));
    EXPECT_EQ(holder.wayCount(), 0); // setters leave the count
    // The getter answers only for indices below the way count, so entry 100 stays hidden until the
    // count reaches 101.
    EXPECT_EQ(holder.getDestinationName(100), std::nullopt);
    holder.setWayCount(101);
    EXPECT_EQ(holder.getDestinationName(100), "Last");
}

TEST(RouteHolder, IndicesOutsideTheArrayAreHarmless) {
    RouteHolder holder;
    holder.setDestinationName("x", -1);
    holder.setDestinationName("x", 101);
    // Indices outside 0..100, even at the top of the 16-bit range, are ignored instead of written.
    holder.setDecimalLat(1.0, 32767);
    // The way count is clamped into 0..101: -5 becomes 0 and 500 becomes 101.
    holder.setWayCount(-5);
    EXPECT_EQ(holder.wayCount(), 0);
    holder.setWayCount(500);
    EXPECT_EQ(holder.wayCount(), 101);
    EXPECT_EQ(holder.getDestinationName(-1), std::nullopt);
    EXPECT_EQ(holder.getDestinationName(101), std::nullopt);
}

TEST(RouteHolder, SendRouteEntriesCopiesTheEntriesInUse) {
    Route route;
    route.entries[0] = {"", "", 1.0, 2.0, 0, "A"};
    route.entries[1] = {"", "", 3.0, 4.0, 5, "B"};
    route.entries[2] = {"", "", 9.0, 9.0, 9, "stale"};
    route.count = 2;
    RouteHolder holder;
    sendRouteEntries(route, holder);
    holder.setWayCount(route.count);
    EXPECT_EQ(holder.route().entries[1], route.entries[1]);
    // Only the first `count` entries are copied, so the stale third entry never reaches the
    // holder. The count itself has to be set separately, as the line above does.
    EXPECT_EQ(holder.route().entries[2], WayPointRecord{});
    EXPECT_EQ(holder.wayCount(), 2);
}

} // namespace
} // namespace velmora
