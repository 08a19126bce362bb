// The $GPGGA sentence and its checksum, the status text and the beacon interval setting.
#include "core/geo/coordinates.h"
#include "core/route/beacon_texts.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// A fixed date and time: the GPGGA cases take it as UTC, and the status text takes its day, hour
// and minute.
const LocalDateTime kAt1705On11th{2026, 3, 11, 17, 5, 42};

TEST(NmeaChecksum, XorsTheBytesBetweenDollarAndStar) {
    // Checksums are two upper-case hex digits: an empty body gives "00", "A" gives 41, and 0xFF
    // XOR 0x0F gives F0.
    const std::pair<const char*, const char*> cases[] = {
        {"GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", "47"},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", "6A"},
        {"", "00"},
        {"A", "41"},
        {"\xff\x0f", "F0"},
    };
    for (const auto& [body, checksum] : cases) {
        EXPECT_EQ(nmeaChecksum(body), checksum) << body;
    }
}

// Each sentence is complete: UTC hhmmss, position, fix quality 1, satellites, HDOP, altitude,
// geoid separation and the checksum of the bytes between "$" and "*".
TEST(ConvertLatANDLontoGPGGA, BuildsCompleteSentences) {
    struct Case {
        std::string lat;
        std::string lon;
        LocalDateTime utc;
        const char* sentence;
    };
    // The latitude gains a third decimal (5129.90 becomes 5129.900), while the longitude text goes
    // in as given. Fix quality, satellites, HDOP and altitude are the same in every sentence.
    const Case cases[] = {
        {"5129.90N", "00007.41W", kAt1705On11th,
         "$GPGGA,170542,5129.900,N,00007.41,W,1,08,1.0,0.0,M,0.0,M,,*58"},
        {"3352.09S",
         "15112.56E",
         {2026, 1, 2, 3, 4, 5},
         "$GPGGA,030405,3352.090,S,15112.56,E,1,08,1.0,0.0,M,0.0,M,,*5F"},
        {convertDecimaltoLatORLon(5.5, true, false), convertDecimaltoLatORLon(0.25, false, false),
         kAt1705On11th, "$GPGGA,170542,0530.000,N,00015.00,E,1,08,1.0,0.0,M,0.0,M,,*4C"},
        {"0000.00N",
         "00000.00E",
         {2026, 1, 1, 0, 0, 0},
         "$GPGGA,000000,0000.000,N,00000.00,E,1,08,1.0,0.0,M,0.0,M,,*4B"},
        {"8959.99S",
         "17959.99W",
         {2026, 12, 31, 23, 59, 59},
         "$GPGGA,235959,8959.990,S,17959.99,W,1,08,1.0,0.0,M,0.0,M,,*4B"},
        {"", "", kAt1705On11th, "$GPGGA,170542,0,,,,1,08,1.0,0.0,M,0.0,M,,*75"},
    };
    for (const Case& c : cases) {
        const std::string sentence = convertLatANDLontoGPGGA(c.lat, c.lon, c.utc);
        EXPECT_EQ(sentence, c.sentence) << c.lat << ' ' << c.lon;
        const auto star = sentence.find('*');
        ASSERT_NE(star, std::string::npos);
        // The checksum is also recomputed from the sentence itself, so a wrong checksum in an
        // expected string would be caught.
        EXPECT_EQ(sentence.substr(star + 1), nmeaChecksum(sentence.substr(1, star - 1)));
    }
}

TEST(PlaybackStatusText, StampsDayHourMinute) {
    EXPECT_EQ(playbackStatusText(kAt1705On11th, "Tracking Without a GPS"),
              ">111705 Tracking Without a GPS");
    // An empty comment still leaves the space after the stamp, and the day is zero-padded.
    EXPECT_EQ(playbackStatusText({2026, 3, 1, 0, 0, 0}, ""), ">010000 ");
}

TEST(BeaconIntervalMinutes, ReadsTheLeadingWholeNumber) {
    // Leading spaces and a plus sign are accepted, and reading stops at the first non-digit, so
    // "2.5" gives 2, "1e3" gives 1, and ".5" and "x" give 0. Values clamp to the 16-bit range.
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
