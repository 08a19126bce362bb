// Packets that must place their sender nowhere: broken NMEA sentences, status texts that only
// look like a locator, weather data, positions off the globe; and the well-formed reports of
// the same kinds, which still do.
#include "core/aprs/monitor_text.h"
#include "decode_helpers.h"

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

struct PlacementCase {
    std::string tnc2;
    std::string Lat, Lon; // empty: no position
};

PlacementCase nowhere(const std::string& tnc2) {
    return {tnc2, "", ""};
}

void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.tnc2;
}

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, GivesThePositionTheSenderSent) {
    const PlacementCase& c = GetParam();
    std::string monitor;
    ASSERT_TRUE(tnc2ToMonitorText(c.tnc2, "20:51:59", monitor).ok);
    const Decoded d = decode(monitor);
    EXPECT_EQ(d.Lat, c.Lat) << d;
    EXPECT_EQ(d.Lon, c.Lon) << d;
}

INSTANTIATE_TEST_SUITE_P(
    NoPosition, Placement,
    ::testing::Values(
        // a rejected NMEA rewrite is no compressed position
        nowhere("N0CALL-9>APRS:$GPGGA,163347,A,0353"),
        nowhere("N0CALL-9>APRS:$GPGGA,080241,A,7422.72,S,,W"),
        nowhere("N0CALL-9>APRS:$GPGGA,165512,A"),
        nowhere("N0CALL-9>APRS:$GPRMC,163347,A,/5L!!<*e7>7P"),
        // nor read for a locator
        nowhere("N0CALL-9>APRS:$GPGGA,1,IO91WM,N,00007.4567,W"),
        // status texts opening with what is no Maidenhead locator
        nowhere("N0CALL-9>APRS:>ZU56TY/-"), nowhere("N0CALL-9>APRS:>MD93ZK/-"),
        nowhere("N0CALL-9>APRS:>rr47ri/-"), nowhere("N0CALL-9>APRS:>XA54TF/-"),
        // Ultimeter weather data: hex digits that spell a locator
        nowhere("KE7CXV>APN390,WIDE2-2:$ULTW006F00B80318034D27A00000C5C70001015300DD02DA"
                "0000001E"),
        // off the globe: uncompressed, NMEA (with a latitude without its point) and Mic-E
        nowhere("N0CALL-9>APRS:!9130.00N/00007.45W-"),
        nowhere("N0CALL-9>APRS:=5130.00N/18100.00E-"),
        nowhere("N0CALL-9>APRS:$GPRMC,145526,A,9049.0D78,N,18406.2617,W,180,27.9,121207"),
        nowhere("N0CALL-9>APRS:$GPGGA,222814.000,484768272,N,00829.8212,E,2,09,1.0"),
        nowhere("N0CALL-9>S34RWW:`\xc8(!l\"v>/"),
        // a time-stamped layout without a time stamp: random text (no locator-shaped run in
        // it), no compressed position
        nowhere("N0CALL-9>APRS:/XTKvY/GTDh7vNodZOyaoBbz63xFoyJR3t/za+PR"),
        nowhere("N0CALL-9>APRS:@092345x/5L!!<*e7>7P["),
        // a position text that reads as no number
        nowhere("N0CALL-9>APRS:;K8ETN  C *111111z    .  N\\     .  Ea")));

INSTANTIATE_TEST_SUITE_P(
    Position, Placement,
    ::testing::Values(
        PlacementCase{"N0CALL-9>APRS:>IO91wm/- Portable", "5131.25N", "00007.50W"},
        PlacementCase{"N0CALL-9>APRS:>RR99XX/-", "8958.75N", "17957.50E"},
        PlacementCase{"N0CALL-9>APRS:!/5L!!<*e7>7P[", "4930.00N", "07245.00W"},
        PlacementCase{"N0CALL-9>APRS:@092345z/5L!!<*e7>7P[", "4930.00N", "07245.00W"},
        PlacementCase{"N0CALL-9>APRS:/092345h/5L!!<*e7>7P[", "4930.00N", "07245.00W"},
        PlacementCase{"N0CALL-9>APRS:$GPGGA,163347,5130.1234,N,00007.4567,W,1,05,1.5,20.0,M",
                      "5130.12N", "00007.45W"},
        PlacementCase{"N0CALL-9>APRS:$GPRMC,163347,A,3342.7700,S,15112.0500,E,0.0,0.0,110101",
                      "3342.77S", "15112.05E"},
        PlacementCase{"N0CALL-9>S34RWW:`-(!l\"v>/", "3342.77N", "11712.05W"},
        PlacementCase{"N0CALL-9>APRS:!9000.00N/18000.00W-", "9000.00N", "18000.00W"},
        PlacementCase{"N0CALL-9>APRS:=8959.99S/17959.99E-", "8959.99S", "17959.99E"},
        PlacementCase{"N0CALL-9>APRS:_10090556c220s004g005t077 weather in IO91wm", "5131.25N",
                      "00007.50W"}));

} // namespace
} // namespace velmora::testing
