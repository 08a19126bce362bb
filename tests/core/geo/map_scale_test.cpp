// A map window's numbers: units from the corners, the pointer read-out and the scroll ranges.
#include "core/geo/map_scale.h"
#include "london_map.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::londonMap;

TEST(MapScale, UnitsRunFromTheTopLeftCorner) {
    const MapScale scale = londonMap();
    EXPECT_FLOAT_EQ(scale.xUnit, -1.0F / 15000);
    EXPECT_FLOAT_EQ(scale.yUnit, (51.666667F - 51.333333F) / 7500);
}

// With no size or corners set, each unit falls back to 1 rather than dividing by zero.
TEST(MapScale, ZeroSpansAndSizesNeverDivideByZero) {
    MapScale uncalibrated;
    uncalibrated.updateScale();
    EXPECT_EQ(uncalibrated.xUnit, 1.0F);
    EXPECT_EQ(uncalibrated.yUnit, 1.0F);

    MapScale sameLongitude;
    sameLongitude.setCorners("51.00.00N", "002.00.00E", "50.00.00N", "002.00.00E");
    sameLongitude.mapWidth = 300;
    sameLongitude.mapHeight = 300;
    sameLongitude.updateScale();
    EXPECT_FLOAT_EQ(sameLongitude.xUnit, 2.0F / 300); // the corner value stands in for the span
}

// Text1 gives degrees, minutes and seconds with the hemisphere; Text2 gives decimal degrees. The
// far corner sits at 15000, 7500, the picture's size in map units.
TEST(PointerReadout, ReadsTheCornersOfTheMap) {
    const MapScale scale = londonMap();
    const PointerReadout topLeft = pointerReadout(scale, 0, 0);
    EXPECT_EQ(topLeft.Text1, "Latitude 51.40.00N Longitude 000.45.00W");
    EXPECT_EQ(topLeft.Text2, "Decimal Latitude 51.6667 Longitude -0.75");
    const PointerReadout bottomRight = pointerReadout(scale, 15000, 7500);
    EXPECT_EQ(bottomRight.Text2, "Decimal Latitude 51.3333 Longitude 0.25");
    EXPECT_NEAR(bottomRight.latitude, 51.333333, 1e-5);
    EXPECT_NEAR(bottomRight.longitude, 0.25, 1e-5);
}

// Uncalibrated, a position is 0 less offset times 1, so 300, 150 reads -300, -150. The text shows
// it as 300° W and 150° S without wrapping.
TEST(PointerReadout, WithoutCalibrationCountsFromZero) {
    MapScale uncalibrated;
    uncalibrated.updateScale();
    const PointerReadout readout = pointerReadout(uncalibrated, 300, 150);
    EXPECT_EQ(readout.Text2, "Decimal Latitude -150 Longitude -300");
    EXPECT_EQ(readout.Text1, "Latitude 150.00.00S Longitude 300.00.00W");
}

// The result is the first argument less the second plus the third, floored at 0 and rounded half
// to even. So 30000 - 20000 + 255 = 10255, while 3000 - 20000 + 255 is negative and gives 0.
TEST(ScrollRanges, LeaveTheRoomBesideTheMapAndNeverGoNegative) {
    EXPECT_EQ(scrollMaximum(30000, 20000, 255), 10255);
    EXPECT_EQ(scrollMaximum(3000, 20000, 255), 0);
    EXPECT_EQ(scrollMaximum(10.5, 0, 0), 10); // halves to even
    EXPECT_EQ(scrollMaximum(11.5, 0, 0), 12);
    // A 10000-pixel picture scrolls end to end: no 16-bit limit.
    EXPECT_EQ(scrollMaximum(150000, 15000, 255), 135255);
}

// The centre is half the maximum rounded half to even, as 10255 → 5128 and 5 → 2 show. A maximum
// of 0 or 1 gives no position.
TEST(ScrollRanges, CentreOnlyWhenThereIsRoomToScroll) {
    EXPECT_EQ(centredScrollPosition(0), std::nullopt);
    EXPECT_EQ(centredScrollPosition(1), std::nullopt);
    EXPECT_EQ(centredScrollPosition(3), 2);
    EXPECT_EQ(centredScrollPosition(5), 2);
    EXPECT_EQ(centredScrollPosition(10255), 5128);
}

} // namespace
} // namespace velmora
