// Position reports, NMEA sentences and the grid-locator fallback of decodeRX.
#include "core/aprs/decode_context.h"
#include "decode_helpers.h"

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

struct PositionCase {
    std::string info;
    std::string Lat, Lon, other;
    char kind = kKindPosition;
};

void PrintTo(const PositionCase& c, std::ostream* out) {
    *out << c.info;
}

class PositionReports : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PositionReports, GiveTheTextsOfThePosition) {
    const PositionCase& c = GetParam();
    const Decoded d = decode(monitorText(c.info));
    EXPECT_EQ(d.kind, c.kind) << d;
    EXPECT_EQ(d.Lat, c.Lat) << d;
    EXPECT_EQ(d.Lon, c.Lon) << d;
    EXPECT_EQ(d.other, c.other) << d;
}

INSTANTIATE_TEST_SUITE_P(
    Uncompressed, PositionReports,
    ::testing::Values(
        PositionCase{"!5130.12N/00007.45W-Test", "5130.12N", "00007.45W", "Test"},
        PositionCase{"=5130.12N/00007.45W-", "5130.12N", "00007.45W", ""},
        PositionCase{"@101500z5130.12N/00007.45W>Moving", "5130.12N", "00007.45W", "Moving"},
        PositionCase{"!5130.1 N/00007.4 W-", "5130.1 N", "00007.4 W", ""},
        PositionCase{"=3342.77S\\15112.05E&", "3342.77S", "15112.05E", ""},
        // a hemisphere in lower case reads like the upper-case one
        PositionCase{"!5130.12n/00007.45W-Test", "5130.12N", "00007.45W", "Test"},
        PositionCase{"!5130.12n/00007.45W-IO91wm", "5130.12N", "00007.45W", "IO91wm"},
        PositionCase{"=3342.77s\\15112.05e&", "3342.77S", "15112.05E", ""},
        PositionCase{"!5130.1 n/00007.4 w-", "5130.1 N", "00007.4 W", ""},
        // ... but only in a well-formed position; the locator fallback runs
        PositionCase{"!5130.12n/00007.4xw-Test", "", "", "Test"},
        PositionCase{"!5130.12n/00007.4xw-IO91wm", "5131.25N", "00007.50W", "IO91wm"},
        // "/" time-stamped reports read like "@" ones
        PositionCase{"/101500z5130.12N/00007.45W>", "5130.12N", "00007.45W", ""},
        PositionCase{"/101500h5130.12N/00007.45W>Moving", "5130.12N", "00007.45W", "Moving"},
        PositionCase{"T#005,199,000,255,073,123,01101001", "", "", ""}));

// Base-91 values worked by hand: latitude 90 - y / 380926, longitude -180 + x / 190463, the
// minutes cut to hundredths. "5L!!" is 15427503 (49.5 degrees), "<*e7" 20427156 (-72.75),
// "_H!!" 47044361 (-33.5), "tbe7" 63090868 (151.2499961).
INSTANTIATE_TEST_SUITE_P(
    Compressed, PositionReports,
    ::testing::Values(
        PositionCase{"!/5L!!<*e7>7P[", "4930.00N", "07245.00W", ""},
        PositionCase{"=/_H!!tbe7- sTHome", "3330.00S", "15114.99E", "Home"},
        // course and speed; range; altitude (GGA source); no data: the comment follows all
        PositionCase{"!/5L!!<*e7>7P!Course", "4930.00N", "07245.00W", "Course"},
        PositionCase{"!/5L!!<*e7>{?!Range", "4930.00N", "07245.00W", "Range"},
        PositionCase{"!/5L!!<*e7>S]2Altitude", "4930.00N", "07245.00W", "Altitude"},
        PositionCase{"!/5L!!<*e7> sTNo data", "4930.00N", "07245.00W", "No data"},
        // time stamps skipped; alternate table and overlays
        PositionCase{"@101500z/5L!!<*e7>7P[", "4930.00N", "07245.00W", ""},
        PositionCase{"/101500h\\5L!!<*e7>7P[", "4930.00N", "07245.00W", ""},
        PositionCase{"=a5L!!<*e7#  B", "4930.00N", "07245.00W", ""},
        PositionCase{"=S5L!!<*e7#  B", "4930.00N", "07245.00W", ""},
        // smallest values: the north pole and 180 W; the largest lie out of range
        PositionCase{"!/!!!!!!!!>7P[", "9000.00N", "18000.00W", ""},
        PositionCase{"!/{{{{!!!!>7P[", "", "", ""}, PositionCase{"!/!!!!{{{{>7P[", "", "", ""},
        // no locator is read out of a compressed report, even an unusable one
        PositionCase{"!/{{{{IO91WM P", "", "", ""},
        // characters outside "!" to "{", a wrong table or a short text: not compressed
        PositionCase{"!/5L!!<*e|>7P[", "", "", ""}, PositionCase{"!/5L !<*e7>7P[", "", "", ""},
        PositionCase{"!k5L!!<*e7>7P[", "", "", ""}, PositionCase{"!/5L!!<*e7>7P", "", "", ""},
        PositionCase{"!/5L!!<*e|>7P[IO91WM", "5131.25N", "00007.50W", ""}));

INSTANTIATE_TEST_SUITE_P(
    Nmea, PositionReports,
    ::testing::Values(
        PositionCase{"$GPGGA,101500,5130.1234,N,00007.4567,W,1,05,1.5,20.0,M,47.0,M,,*4A",
                     "5130.12N", "00007.45W", ""},
        // the sentences this program's route playback sends
        PositionCase{"$GPGGA,170542,5129.900,N,00007.41,W,1,08,1.0,0.0,M,0.0,M,,*58", "5129.90N",
                     "00007.41W", ""},
        PositionCase{"$GPGGA,030405,3352.090,S,15112.56,E,1,08,1.0,0.0,M,0.0,M,,*5F", "3352.09S",
                     "15112.56E", ""},
        PositionCase{"$GPRMC,101500,A,5130.1234,N,00007.4567,W,0.0,0.0,110101,,*3C", "5130.12N",
                     "00007.45W", ""},
        PositionCase{"$GPRMC,101500,A,3342.7700,S,15112.0500,E,0.0,0.0,110101,,*3C", "3342.77S",
                     "15112.05E", ""},
        // a 7-character latitude field: $GPRMC still finds the hemisphere, $GPGGA reads past it
        PositionCase{"$GPRMC,101500,A,5130.12,N,00007.45,W,0.0,0.0,110101,,*3C", "5130.12N",
                     "00007.45W", ""},
        PositionCase{"$GPGGA,101500,5130.12,N,00007.45,W,1,05,1.5,20.0,M,47.0,M,,*4A", "", "", ""},
        // no fix: empty fields give a text that is rejected
        PositionCase{"$GPGGA,101500,,,,,0,00,,,M,,M,,*66", "", "", ""},
        PositionCase{"$GPGSV,3,1,11,03,03,111,00*74", "", "", ""}));

INSTANTIATE_TEST_SUITE_P(
    Locators, PositionReports,
    ::testing::Values(
        PositionCase{">Portable in IO91WM", "", "", "Portable in IO91WM", kKindStatus},
        PositionCase{"Portable in IO91WM", "5131.25N", "00007.50W", ""},
        PositionCase{"(IO91wm)", "5131.25N", "00007.50W", ""},
        PositionCase{"JJ00AA", "0001.25N", "00002.50E", ""},
        PositionCase{"AA00AA", "8958.75S", "17957.50W", ""},
        PositionCase{"RR99XX", "8958.75N", "17957.50E", ""},
        // in either case, inside a longer word too
        PositionCase{"XXIO91WMXX", "5131.25N", "00007.50W", ""},
        PositionCase{"io91wm", "5131.25N", "00007.50W", ""},
        PositionCase{"qth io91wm", "5131.25N", "00007.50W", ""},
        PositionCase{"QTH:Io91Wm.", "5131.25N", "00007.50W", ""},
        PositionCase{"DD02DA", "5758.75S", "11942.50W", ""},
        PositionCase{"0DD02DA", "5758.75S", "11942.50W", ""},
        PositionCase{"0dd02da0", "5758.75S", "11942.50W", ""},
        // but not out of a run of eight or more upper-case hex digits, as in weather data
        PositionCase{"0DD02DA0", "", "", ""}, PositionCase{"DD02DAFF", "", "", ""},
        PositionCase{"wx 1234ABCDDD02DA", "", "", ""},
        PositionCase{"0DD02DA0 IO91WM", "5131.25N", "00007.50W", ""},
        // field letters past R, sub-square letters past X
        PositionCase{"ZZ99ZZ", "", "", ""}, PositionCase{"IO91YM", "", "", ""},
        PositionCase{"zz99zz", "", "", ""}, PositionCase{"DX: AB1CD IO91WM", "", "", ""},
        PositionCase{"IO91 WM", "", "", ""}));

TEST(FinalStage, ObjectWithARejectedPositionStaysAnObject) {
    const Decoded d = decode(monitorText(";MEETING  *101500z5130.12X/00007.45W-Club"));
    EXPECT_EQ(d.kind, kKindObject);
    EXPECT_EQ(d.Lat, "");
    EXPECT_EQ(d.Lon, "");
}

TEST(FinalStage, RejectedLongTextStillHandsOverItsComment) {
    const Decoded d = decode(monitorText("!5130.12N/00007.45X-comment"));
    EXPECT_EQ(d.Lat, "");
    EXPECT_EQ(d.other, "comment");
}

TEST(FormatAprsCoordinate, WritesDegreesMinutesAndHemisphere) {
    struct Case {
        float minutes;
        bool isLongitude;
        const char* text;
    };
    for (const Case& c : {Case{-7.5F, true, "00007.50W"}, Case{3091.25F, false, "5131.25N"},
                          Case{0.0F, true, "00000.00E"}, Case{-5398.75F, false, "8958.75S"},
                          Case{10798.75F, true, "17958.75E"}, Case{-1.25F, false, "0001.25S"}}) {
        std::string text;
        aprs_detail::formatAprsCoordinate(c.minutes, text, c.isLongitude);
        EXPECT_EQ(text, c.text) << c.minutes;
    }
}

} // namespace
} // namespace velmora::testing
