/*
 * Checks the one-line GPS status text after a series of reports, and the texts shown while gpsd or
 * the serial device cannot be reached. The cases show that the status merges reports rather than
 * replacing them. A fix report without dimensions or satellites keeps those from an earlier fix. A
 * satellite-only report updates the count but never creates a fix. A report without a fix clears
 * the fix.
 */
#include "core/gps/gps_status.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Builds a fix at a fixed position. Leaving dimensions absent gives the shape the RMC cases below
// use.
GpsReport fix(std::optional<int> dimensions, std::optional<int> satellites = std::nullopt) {
    GpsReport report;
    report.hasFix = true;
    report.fixDimensions = dimensions;
    report.latitude = 51.5;
    report.longitude = -0.12;
    report.satellitesUsed = satellites;
    return report;
}

GpsReport noFix() {
    GpsReport report;
    report.hasFix = false;
    return report;
}

// Leaves hasFix unset, so the report says nothing about the fix and only carries a satellite
// count, as a SKY line does.
GpsReport sky(int satellites) {
    GpsReport report;
    report.satellitesUsed = satellites;
    return report;
}

struct StatusCase {
    std::string name;
    std::vector<GpsReport> reports;
    std::string text;
};

class GpsStatusText : public ::testing::TestWithParam<StatusCase> {};

TEST_P(GpsStatusText, SaysTheLatestState) {
    GpsStatus status;
    for (const GpsReport& report : GetParam().reports) {
        status.update(report);
    }
    EXPECT_EQ(status.text(), GetParam().text);
}

// An unknown dimension is shown as 2D, a missing satellite count drops that part of the text, and
// one satellite takes the singular word.
INSTANTIATE_TEST_SUITE_P(
    Table, GpsStatusText,
    ::testing::Values(StatusCase{"NothingYet", {}, "GPS: no fix"},
                      StatusCase{"GgaFix3D", {fix(3, 7)}, "GPS: 3D fix, 7 satellites"},
                      StatusCase{"TpvThenSky", {fix(2), sky(4)}, "GPS: 2D fix, 4 satellites"},
                      StatusCase{"OneSatellite", {fix(2, 1)}, "GPS: 2D fix, 1 satellite"},
                      StatusCase{"SatellitesUnknown", {fix(3)}, "GPS: 3D fix"},
                      // RMC after GGA: the dimension and the satellites GGA gave still hold.
                      StatusCase{"RmcKeepsGgaDetails",
                                 {fix(3, 9), fix(std::nullopt)},
                                 "GPS: 3D fix, 9 satellites"},
                      StatusCase{"RmcOnly", {fix(std::nullopt)}, "GPS: 2D fix"},
                      StatusCase{"FixLost", {fix(3, 7), noFix()}, "GPS: no fix"},
                      StatusCase{"SkyAloneIsNoFix", {sky(5)}, "GPS: no fix"},
                      StatusCase{"SkyKeepsFix", {fix(3, 7), sky(6)}, "GPS: 3D fix, 6 satellites"}),
    [](const auto& info) { return info.param.name; });

TEST(GpsdUnreachable, SaysWhenItRetries) {
    EXPECT_EQ(gpsdUnreachableText(8), "GPS: gpsd not reachable, retrying in 8 s");
}

TEST(GpsDeviceUnreachable, NamesTheDeviceOrSaysThereIsNone) {
    EXPECT_EQ(gpsDeviceUnreachableText("/dev/ttyACM0", 4),
              "GPS: /dev/ttyACM0 not readable, retrying in 4 s");
    // An empty device path switches to a text saying that no device is set.
    EXPECT_EQ(gpsDeviceUnreachableText("", 1), "GPS: no serial device set, retrying in 1 s");
}

} // namespace
} // namespace velmora
