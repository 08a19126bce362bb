// The $GPGGA sentence, the status text and the beacon interval setting.
#include "core/geo/coordinates.h"
#include "core/route/beacon_texts.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

const LocalDateTime kAt1705On11th{2026, 3, 11, 17, 5, 42};

TEST(ConvertLatANDLontoGPGGA, BuildsTheSentence) {
    EXPECT_EQ(convertLatANDLontoGPGGA("5129.90N", "00007.41W", kAt1705On11th),
              "$GPGGA,170511,5129.900,N,00007.41,W");
    EXPECT_EQ(convertLatANDLontoGPGGA("3352.09S", "15112.56E", {2026, 1, 2, 3, 4, 5}),
              "$GPGGA,030402,3352.090,S,15112.56,E");
}

TEST(ConvertLatANDLontoGPGGA, LatitudesBelowTenDegreesKeepTheirZero) {
    EXPECT_EQ(convertLatANDLontoGPGGA(convertDecimaltoLatORLon(5.5, true, false),
                                      convertDecimaltoLatORLon(0.25, false, false), kAt1705On11th),
              "$GPGGA,170511,0530.000,N,00015.00,E");
}

TEST(ConvertLatANDLontoGPGGA, EmptyTextsStillGiveASentence) {
    EXPECT_EQ(convertLatANDLontoGPGGA("", "", kAt1705On11th), "$GPGGA,170511,0,,,");
}

TEST(PlaybackStatusText, StampsDayHourMinute) {
    EXPECT_EQ(playbackStatusText(kAt1705On11th, "Tracking Without a GPS"),
              ">111705 Tracking Without a GPS");
    EXPECT_EQ(playbackStatusText({2026, 3, 1, 0, 0, 0}, ""), ">010000 ");
}

TEST(BeaconIntervalMinutes, ReadsTheLeadingWholeNumber) {
    const std::pair<const char*, std::int16_t> cases[] = {
        {"2", 2},   {"2.5", 2}, {" 3", 3},           {"10 min", 10},        {"", 0},   {"x", 0},
        {"-1", -1}, {"+4", 4},  {"99999999", 32767}, {"-99999999", -32768}, {".5", 0}, {"1e3", 1},
    };
    for (const auto& [text, minutes] : cases) {
        EXPECT_EQ(beaconIntervalMinutes(text), minutes) << text;
    }
}

} // namespace
} // namespace velmora
