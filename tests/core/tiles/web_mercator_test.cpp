/*
 * Checks the Web Mercator helpers: projecting positions to world pixels, projecting and
 * unprojecting back, mapping positions to and from screen points around a view centre, and zooming
 * about a screen anchor. Each test runs a table of cases through the functions. Each case's label
 * or inputs are streamed into failing expectations, so a failure names the case that broke.
 */
#include "core/tiles/web_mercator.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace velmora {
namespace {

// Each case pairs a position and a zoom, which may be fractional, with the world pixel it must
// project to.
struct ProjectionCase {
    const char* what;
    LatLon position;
    double zoom;
    WorldPoint expected;
};

TEST(WebMercatorTest, ProjectsCornersCentreAndClippedLatitudes) {
    // World width at zoom 19 is 256 pixels times 2^19 (524288), which is 134217728 pixels. The
    // zoom-19 expectations are fractions of this.
    const double z19 = 256.0 * 524288.0;
    // At zoom z the world is 256·2^z pixels square, with x growing east from -180 and y growing
    // south from the clipped northern limit. For example, longitude 90 at zoom 3 is three quarters
    // of 2048, which is 1536. Latitudes past the limit land on the top or bottom edge.
    const std::vector<ProjectionCase> cases{
        {"north-west corner", {kMaxMercatorLatitude, -180}, 0, {0, 0}},
        {"south-east corner", {-kMaxMercatorLatitude, 180}, 0, {256, 256}},
        {"centre", {0, 0}, 0, {128, 128}},
        {"centre at zoom 19", {0, 0}, 19, {z19 / 2, z19 / 2}},
        {"north-west at zoom 19", {85.05113, -180}, 19, {0, 0}},
        {"south-west at zoom 19", {-85.05113, -180}, 19, {0, z19}},
        {"beyond the north clipped", {89.9, 90}, 3, {1536, 0}},
        {"beyond the south clipped", {-90, -90}, 3, {512, 2048}},
        {"continuous zoom", {0, 90}, 1.5, {256 * std::exp2(1.5) * 0.75, 256 * std::exp2(1.5) / 2}},
        {"London at zoom 10", {51.5074, -0.1278}, 10, {130978.9389, 87169.5706}},
    };
    for (const auto& c : cases) {
        const WorldPoint point = projectToWorld(c.position, c.zoom);
        // Zoom-19 coordinates run past 10^8, so the five-place corner latitudes given there can
        // only match to about half a pixel. Lower zooms must match to a thousandth.
        const double tolerance = c.zoom >= 19 ? 0.5 : 1e-3;
        EXPECT_NEAR(point.x, c.expected.x, tolerance) << c.what;
        EXPECT_NEAR(point.y, c.expected.y, tolerance) << c.what;
    }
}

TEST(WebMercatorTest, RoundTripsAtEveryZoom) {
    const std::vector<LatLon> positions{{0, 0},           {51.5074, -0.1278}, {-33.8688, 151.2093},
                                        {85.05, 179.999}, {-85.05, -180},     {64.1466, -21.9426},
                                        {-0.0001, 0.0001}};
    // The fractional zoom 7.25 runs alongside integer zooms. Positions near the clip limits and
    // exactly at -180 must come back within 1e-9 degrees, so -180 must not return as 180.
    for (double zoom : {0.0, 1.0, 7.25, 12.0, 19.0}) {
        for (const LatLon& position : positions) {
            const LatLon back = unprojectFromWorld(projectToWorld(position, zoom), zoom);
            EXPECT_NEAR(back.lat, position.lat, 1e-9) << zoom << " " << position.lat;
            EXPECT_NEAR(back.lon, position.lon, 1e-9) << zoom << " " << position.lon;
        }
    }
}

TEST(WebMercatorTest, ScreenPointsRoundTripAndTakeTheNearestWorldCopy) {
    // The view is centred on longitude 179 at zoom 3 on an 800 by 600 screen. Its centre is
    // therefore the screen point (400, 300), and the world is 2048 pixels wide.
    const TileView view{{0, 179}, 3, 800, 600};
    struct Case {
        const char* what;
        LatLon position;
        ScreenPoint expected;
    };
    // Pixels per degree of longitude at zoom 3: 2048 / 360, about 5.69.
    const double degree = 2048.0 / 360.0;
    // Longitude -179 lies 358 degrees west of the centre in raw world x. The nearest world copy
    // puts it 2 degrees east instead, at about 400 + 11.38. fromScreen must then give back -179,
    // not 181.
    const std::vector<Case> cases{
        {"the centre", {0, 179}, {400, 300}},
        {"just across the antimeridian, east", {0, -179}, {400 + 2 * degree, 300}},
        {"west of the centre", {0, 170}, {400 - 9 * degree, 300}},
    };
    for (const auto& c : cases) {
        const ScreenPoint point = toScreen(view, c.position);
        EXPECT_NEAR(point.x, c.expected.x, 1e-6) << c.what;
        EXPECT_NEAR(point.y, c.expected.y, 1e-6) << c.what;
        const LatLon back = fromScreen(view, point);
        EXPECT_NEAR(back.lat, c.position.lat, 1e-9) << c.what;
        EXPECT_NEAR(back.lon, c.position.lon, 1e-9) << c.what;
    }
}

TEST(WebMercatorTest, ZoomAboutKeepsThePositionUnderTheAnchor) {
    const TileView view{{51.5, -0.12}, 9.3, 1600, 1000};
    for (const ScreenPoint anchor :
         {ScreenPoint{800, 500}, ScreenPoint{10, 990}, ScreenPoint{1500, 40}}) {
        for (double zoom : {0.0, 4.5, 9.8, 19.0}) {
            const TileView zoomed = zoomAbout(view, anchor, zoom);
            const LatLon before = fromScreen(view, anchor);
            const LatLon after = fromScreen(zoomed, anchor);
            EXPECT_DOUBLE_EQ(zoomed.zoom, zoom);
            if (zoom > 3) { // at zoom 0 the whole world fits and the pole clips the anchor
                EXPECT_NEAR(after.lat, before.lat, 1e-7) << zoom;
                EXPECT_NEAR(after.lon, before.lon, 1e-7) << zoom;
            }
        }
    }
    // A requested zoom above the maximum clamps to kMaxTileZoom, and one below zero clamps to 0.
    EXPECT_DOUBLE_EQ(zoomAbout(view, {0, 0}, 30).zoom, kMaxTileZoom);
    EXPECT_DOUBLE_EQ(zoomAbout(view, {0, 0}, -2).zoom, 0.0);
}

} // namespace
} // namespace velmora
