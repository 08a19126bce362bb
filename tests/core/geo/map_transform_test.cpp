// The view transform: map units to view pixels and back at every zoom, the zoom steps and fit.
#include "core/geo/map_scale.h"
#include "core/geo/map_transform.h"
#include "london_map.h"

#include <cmath>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Zooms from 1/16 to 8: powers of two plus the √2 values lying between 1/2, 1 and 2.
constexpr double kZooms[] = {1.0 / 16, 0.125, 0.25, 0.5, 0.70710678, 1, 1.41421356, 2, 4, 8};
// View offsets, including negative and fractional ones.
constexpr ViewPoint kOffsets[] = {{0, 0}, {123, 45}, {-30, -60}, {4000.5, 12.25}};

TEST(MapTransform, ViewPointsGoBackToTheMapUnitUnderThemAtEveryZoomAndOffset) {
    for (const double zoom : kZooms) {
        for (const ViewPoint offset : kOffsets) {
            const MapTransform transform(zoom, offset);
            for (const MapPoint point :
                 {MapPoint{0, 0}, MapPoint{15, 30}, MapPoint{7501, 3333}, MapPoint{60000, 30000}}) {
                const ViewPoint view = transform.toView(point);
                // The millionth of a pixel moves the point off the exact pixel edge. Cutting
                // towards zero then lands in the pixel holding the map unit rather than the one
                // before it.
                const MapPoint back = transform.fromView({view.x + 1e-6, view.y + 1e-6});
                // A view pixel holds 15 / zoom map units: what comes back lies in that pixel.
                const double tolerance = std::max(1.0, kTwipsPerPixel / zoom);
                EXPECT_NEAR(back.x, point.x, tolerance) << zoom << " " << offset.x;
                EXPECT_NEAR(back.y, point.y, tolerance) << zoom << " " << offset.y;
            }
        }
    }
}

// The read-out names the position of the map unit under the pointer, whatever the zoom.
TEST(MapTransform, TheReadOutUnderAPictureSpotIsTheSameAtEveryZoom) {
    const MapScale scale = velmora::testing::londonMap();
    // On the London map this is latitude 51.6667 - 3750 × 0.3333 / 7500 = 51.5, which reads
    // "51.30.00N".
    const MapPoint spot{7500, 3750}; // the middle of the map
    const std::string expected = pointerReadout(scale, spot.x, spot.y).Text1;
    for (const double zoom : kZooms) {
        const MapTransform transform(zoom, {17, 9});
        const ViewPoint view = transform.toView(spot);
        const MapPoint under = transform.fromView({view.x + 1e-6, view.y + 1e-6});
        // "Latitude 51.30.00N" is exactly 18 characters, so only the latitude part of Text1 must
        // match at every zoom.
        EXPECT_EQ(pointerReadout(scale, under.x, under.y).Text1.substr(0, 18),
                  expected.substr(0, 18))
            << zoom;
    }
}

// 29 / 15 = 1.93 cuts to 1, and 30 / 15 gives 2. Going back, 2.9 × 15 = 43.5 cuts to 43.
TEST(MapTransform, AtOneToOneAPixelIsFifteenMapUnitsCutTowardsZero) {
    const MapTransform transform;
    EXPECT_EQ(transform.toPicture(29), 1);
    EXPECT_EQ(transform.toPicture(30), 2);
    EXPECT_EQ(transform.fromPicture(2.9), 43);
    EXPECT_EQ(transform.zoomedLength(2000), 2000);
}

// Two zoomedIn steps double the zoom and two zoomedOut steps halve it. At kMaxZoom or kMinZoom a
// step returns the limit. The constructor clamps 100 to kMaxZoom and turns NaN into 1.
TEST(MapTransform, ZoomStepsDoubleInTwoStepsAndStopAtTheLimits) {
    EXPECT_DOUBLE_EQ(zoomedIn(zoomedIn(1)), 2);
    EXPECT_DOUBLE_EQ(zoomedOut(zoomedOut(1)), 0.5);
    EXPECT_DOUBLE_EQ(zoomedIn(kMaxZoom), kMaxZoom);
    EXPECT_DOUBLE_EQ(zoomedOut(kMinZoom), kMinZoom);
    EXPECT_DOUBLE_EQ(MapTransform(100, {}).zoom(), kMaxZoom);
    EXPECT_DOUBLE_EQ(MapTransform(std::nan(""), {}).zoom(), 1);
}

// The fit is the smaller of the third argument over the first and the fourth over the second. For
// example, 1000/4000 = 0.25 beats 800/2000 = 0.4. For 100, 50 into 1600, 1000 the fit would be 16
// but stops at 8. A zero first argument gives 1, and 100/40000 is raised to kMinZoom.
TEST(MapTransform, FitKeepsTheAspectAndTheWholePicture) {
    EXPECT_DOUBLE_EQ(fittingZoom(4000, 2000, 1000, 800), 0.25);
    EXPECT_DOUBLE_EQ(fittingZoom(1000, 2000, 1000, 800), 0.4);
    EXPECT_DOUBLE_EQ(fittingZoom(100, 50, 1600, 1000), 8);
    EXPECT_DOUBLE_EQ(fittingZoom(0, 50, 1600, 1000), 1);
    EXPECT_DOUBLE_EQ(fittingZoom(40000, 100, 100, 100), kMinZoom);
}

// offsetKeeping gives the offset for the new zoom that leaves the map point under the anchor
// within a map unit of where it was.
TEST(MapTransform, ZoomingAboutAPointKeepsThatPointUnderIt) {
    for (const double to : {0.25, 0.7, 1.0, 2.0, 8.0}) {
        const MapTransform from(1.5, {300, 120});
        const ViewPoint anchor{412, 97};
        const MapTransform zoomed(to, offsetKeeping(anchor, from, to));
        const MapPoint before = from.fromView(anchor);
        const MapPoint after = zoomed.fromView(anchor);
        EXPECT_NEAR(after.x, before.x, 1) << to;
        EXPECT_NEAR(after.y, before.y, 1) << to;
    }
}

} // namespace
} // namespace velmora
