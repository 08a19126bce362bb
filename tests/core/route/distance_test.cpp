// Great-circle distance and bearing between two positions.
#include "core/route/distance.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// hlat and hlon are the starting point and alat and alon the far one, in decimal degrees. The
// distance in kilometres must fall within tolerance, and bearing is in degrees from north.
struct Leg {
    const char* name;
    double hlat, hlon, alat, alon;
    float kilometres;
    float tolerance;
    float bearing;
};

// Rough figures with loose tolerances, checking direction and scale rather than exact values.
TEST(DoDistance, MeasuresLegsAndBearings) {
    const Leg legs[] = {
        {"due north", 51.0, 0.0, 52.0, 0.0, 111.4F, 0.5F, 0.0F},
        {"due south", 52.0, -1.0, 51.0, -1.0, 111.4F, 0.5F, 180.0F},
        {"short east", 51.0, 0.0, 51.0, 0.01, 0.70F, 0.01F, 90.0F},
        {"short west", 51.0, 0.0, 51.0, -0.01, 0.70F, 0.01F, 270.0F},
        {"quarter of the equator", 0.0, 0.0, 0.0, 90.0, 10001.4F, 1.0F, 90.0F},
        {"equator to pole", 0.0, 10.0, 90.0, 10.0, 10001.4F, 1.0F, 0.0F},
        {"London to Paris", 51.5074, -0.1278, 48.8566, 2.3522, 343.0F, 2.0F, 148.0F},
        {"New York to Los Angeles", 40.7128, -74.006, 34.0522, -118.2437, 3932.0F, 15.0F, 274.0F},
    };
    for (const auto& leg : legs) {
        // Preset to -1, so a bearing that is never written fails the range checks below.
        float bearing = -1;
        const float distance = DoDistance(leg.hlat, leg.hlon, leg.alat, leg.alon, bearing);
        EXPECT_NEAR(distance, leg.kilometres, leg.tolerance) << leg.name;
        EXPECT_NEAR(bearing, leg.bearing, 1.0F) << leg.name;
        EXPECT_GE(bearing, 0.0F) << leg.name;
        // Bearings stay in [0, 360): due west comes out near 270, not -90.
        EXPECT_LT(bearing, 360.0F) << leg.name;
    }
}

// Worked out independently from the same sphere of 6367 km and latitude factor
// 6356^2 / 6378^2: a nearby radius or plain geographic latitudes miss these by metres.
TEST(DoDistance, FollowsTheGeocentricSphereClosely) {
    const Leg legs[] = {
        {"one degree north", 51.0, 0.0, 52.0, 0.0, 111.295464F, 0.001F, 0.0F},
        {"short east", 51.0, 0.0, 51.0, 0.01, 0.702249885F, 0.00001F, 89.9961243F},
        {"short west", 51.1, 0.0, 51.1, -0.1, 7.00743484F, 0.0001F, 270.038818F},
        {"London to Paris", 51.5074, -0.1278, 48.8566, 2.3522, 344.018188F, 0.001F, 148.046494F},
        {"Sydney to Melbourne", -33.8688, 151.2093, -37.8136, 144.9631, 713.439514F, 0.001F,
         230.415161F},
        {"New York to Los Angeles", 40.7128, -74.006, 34.0522, -118.2437, 3942.97266F, 0.01F,
         273.672516F},
    };
    for (const auto& leg : legs) {
        float bearing = -1;
        EXPECT_NEAR(DoDistance(leg.hlat, leg.hlon, leg.alat, leg.alon, bearing), leg.kilometres,
                    leg.tolerance)
            << leg.name;
        // Bearings are held to a ten-thousandth of a degree, so the short east leg's 89.996 is not
        // taken as 90 here.
        EXPECT_NEAR(bearing, leg.bearing, 0.0001F) << leg.name;
    }
}

TEST(DoDistance, RoundedBearingsOfShortLegsAreExact) {
    float bearing = 0;
    DoDistance(51.0, 0.0, 51.0, 0.01, bearing);
    // Adding 0.5 and truncating rounds to the nearest degree, so 89.996 becomes 90.
    EXPECT_EQ(static_cast<int>(bearing + 0.5F), 90);
    DoDistance(51.0, 0.0, 51.0, -0.01, bearing);
    EXPECT_EQ(static_cast<int>(bearing + 0.5F), 270);
    DoDistance(-33.0, 151.0, -34.0, 151.0, bearing);
    // Due south along one meridian comes out as exactly 180.
    EXPECT_FLOAT_EQ(bearing, 180.0F);
}

TEST(DoDistance, IdenticalPointsLeaveTheBearing) {
    float bearing = 123.0F;
    // Zero distance leaves the bearing untouched, so the caller still sees whatever value it held
    // before.
    EXPECT_EQ(DoDistance(51.5, -0.1, 51.5, -0.1, bearing), 0.0F);
    EXPECT_EQ(bearing, 123.0F);
}

TEST(DoDistance, PoleToPoleIsHalfTheGlobe) {
    float bearing = 0;
    // Both pairs are antipodal, half a great circle on the 6367 km sphere; pi times 6367 is about
    // 20002.5, within the tolerance of 20002.7.
    EXPECT_NEAR(DoDistance(90.0, 0.0, -90.0, 0.0, bearing), 20002.7F, 1.0F);
    EXPECT_NEAR(DoDistance(0.0, 0.0, 0.0, 180.0, bearing), 20002.7F, 1.0F);
}

} // namespace
} // namespace velmora
