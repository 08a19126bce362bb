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
    ::testing::Values(PositionCase{"!5130.12N/00007.45W-Test", "5130.12N", "00007.45W", "Test"},
                      PositionCase{"=5130.12N/00007.45W-", "5130.12N", "00007.45W", ""},
                      PositionCase{"@101500z5130.12N/00007.45W>Moving", "5130.12N", "00007.45W",
                                   "Moving"},
                      PositionCase{"!5130.1 N/00007.4 W-", "5130.1 N", "00007.4 W", ""},
                      PositionCase{"=3342.77S\\15112.05E&", "3342.77S", "15112.05E", ""},
                      // rejected: lower-case hemisphere, no locator in the text
                      PositionCase{"!5130.12n/00007.45W-Test", "", "", "Test"},
                      // rejected, but the text holds a locator
                      PositionCase{"!5130.12n/00007.45W-IO91wm", "5131.25N", "00007.50W", "IO91wm"},
                      // a "/" report is not read; nor a compressed one
                      PositionCase{"/101500z5130.12N/00007.45W>", "", "", ""},
                      PositionCase{"!/5L!!<*e7>7P[", "", "", ""},
                      PositionCase{"T#005,199,000,255,073,123,01101001", "", "", ""}));

INSTANTIATE_TEST_SUITE_P(
    Nmea, PositionReports,
    ::testing::Values(
        PositionCase{"$GPGGA,101500,5130.1234,N,00007.4567,W,1,05,1.5,20.0,M,47.0,M,,*4A",
                     "5130.12N", "00007.45W", ""},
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

INSTANTIATE_TEST_SUITE_P(Locators, PositionReports,
                         ::testing::Values(PositionCase{">Portable in IO91WM", "", "",
                                                        "Portable in IO91WM", kKindStatus},
                                           PositionCase{"Portable in IO91WM", "5131.25N",
                                                        "00007.50W", ""},
                                           PositionCase{"XXIO91WMXX", "5131.25N", "00007.50W", ""},
                                           PositionCase{"io91wm", "5131.25N", "00007.50W", ""},
                                           PositionCase{"JJ00AA", "0001.25N", "00002.50E", ""},
                                           PositionCase{"AA00AA", "8958.75S", "17957.50W", ""},
                                           PositionCase{"RR99XX", "8958.75N", "17957.50E", ""},
                                           // letters past R are not refused
                                           PositionCase{"ZZ99ZZ", "17003.75N", "34007.50E", ""},
                                           PositionCase{"DX: AB1CD IO91WM", "", "", ""},
                                           PositionCase{"IO91 WM", "", "", ""}));

TEST(FinalStage, ObjectWithARejectedPositionStaysAnObject) {
    const Decoded d = decode(monitorText(";MEETING  *101500z5130.12n/00007.45W-Club"));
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
