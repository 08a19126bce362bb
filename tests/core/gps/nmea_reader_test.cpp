/*
 * Checks readNmeaSentence on RMC and GGA sentences under several constellation prefixes, on
 * sentences it ignores, and on lines it refuses. A correct checksum is required before any field
 * counts. RMC gives the fix, position, speed, course and a full date and time. GGA gives fix
 * dimensions, position, altitude, satellites used and only the time of day. Empty fields leave
 * their values absent. A void status or a not-valid mode keeps the position but reports no fix.
 */
#include "core/gps/nmea_reader.h"
#include "gps_report_matchers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Metres per second in one knot, a 1852 m nautical mile over an hour. RMC speeds are multiplied by
// it.
constexpr double kKnot = 1852.0 / 3600.0;

struct NmeaCase {
    std::string name;
    std::string line;
    GpsLineVerdict verdict;
    GpsReport report;
};

GpsUtcTime utc(int year, int month, int day, int hour, int minute, double second) {
    return {year, month, day, hour, minute, second};
}

// Refused rows show several rules. The checksum covers the bytes before it, and a single changed
// digit fails it. A missing checksum is refused. An unknown hemisphere, a letter in a number, or
// minute 65 in 126519 refuses the whole sentence even when its checksum is correct.
std::vector<NmeaCase> nmeaCases() {
    // Reused with CR LF appended, showing that a line still carrying its ending reads the same.
    const std::string classicRmc =
        "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
    // 4807.038,N is 48 degrees plus 7.038 minutes, 48 + 7.038 / 60 = 48.1173, and 01131.000,E is
    // 11 + 31 / 60. Time 123519 is 12:35:19. The date field is day, month and a two-digit year;
    // the rows show 94 and 99 widening into the 1900s and 00 and 26 into the 2000s.
    const GpsReport munichRmc{
        true,         std::nullopt, 48.1173,      11.0 + 31.0 / 60.0,          std::nullopt,
        22.4 * kKnot, 84.4,         std::nullopt, utc(1994, 3, 23, 12, 35, 19)};
    // GGA carries no date, so year, month and day are 0. Fix quality 1 with an altitude gives 3
    // dimensions, and "08" satellites reads as 8.
    const GpsReport munichGga{true,
                              3,
                              48.1173,
                              11.0 + 31.0 / 60.0,
                              545.4,
                              std::nullopt,
                              std::nullopt,
                              8,
                              utc(0, 0, 0, 12, 35, 19)};
    // South and west negate the value, so 3454.0000,S is -(34 + 54 / 60) = -34.9. Quality 2 with
    // an altitude is also 3D, and an empty altitude makes it 2D. An altitude below zero is kept,
    // and quality 0 keeps a satellite count of 0 rather than leaving it absent.
    return {
        {"RmcGps", classicRmc, GpsLineVerdict::Report, munichRmc},
        {"RmcWithCrLf", classicRmc + "\r\n", GpsLineVerdict::Report, munichRmc},
        {"LowerCaseChecksum",
         "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6a",
         GpsLineVerdict::Report, munichRmc},
        {"GgaGps", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
         GpsLineVerdict::Report, munichGga},
        {"RmcMultiConstellationSouthEast",
         "$GNRMC,231826.00,A,3351.6420,S,15112.5360,E,10.0,270.0,131226,,,A*62",
         GpsLineVerdict::Report,
         {true, std::nullopt, -(33.0 + 51.642 / 60.0), 151.0 + 12.536 / 60.0, std::nullopt,
          10.0 * kKnot, 270.0, std::nullopt, utc(2026, 12, 13, 23, 18, 26)}},
        {"RmcGlonassWestNoCourse",
         "$GLRMC,010203,A,5130.1200,N,00007.4500,W,0.0,,311299,,*3E",
         GpsLineVerdict::Report,
         {true, std::nullopt, 51.502, -7.45 / 60.0, std::nullopt, 0.0, std::nullopt, std::nullopt,
          utc(1999, 12, 31, 1, 2, 3)}},
        {"RmcGalileoEmptySpeedAndCourse",
         "$GARMC,235959.50,A,0000.0000,N,00000.0000,E,,,010100,,,D*4E",
         GpsLineVerdict::Report,
         {true, std::nullopt, 0.0, 0.0, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
          utc(2000, 1, 1, 23, 59, 59.5)}},
        {"GgaBeidouSouthWestBelowSeaLevel",
         "$BDGGA,081500.000,3454.0000,S,05812.0000,W,2,12,0.8,-12.5,M,,M,,*4B",
         GpsLineVerdict::Report,
         {true, 3, -34.9, -58.2, -12.5, std::nullopt, std::nullopt, 12, utc(0, 0, 0, 8, 15, 0)}},
        {"GgaWithoutAltitudeIs2D",
         "$GNGGA,081500.000,3454.0000,S,05812.0000,W,1,05,1.2,,M,,M,,*7F",
         GpsLineVerdict::Report,
         {true, 2, -34.9, -58.2, std::nullopt, std::nullopt, std::nullopt, 5,
          utc(0, 0, 0, 8, 15, 0)}},
        {"RmcVoidEmptyFields",
         "$GPRMC,123519,V,,,,,,,230394,,*33",
         GpsLineVerdict::Report,
         {false, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
          std::nullopt, utc(1994, 3, 23, 12, 35, 19)}},
        {"RmcVoidKeepsNoFix",
         "$GPRMC,123519,V,4807.038,N,01131.000,E,,,230394,,*0A",
         GpsLineVerdict::Report,
         {false, std::nullopt, 48.1173, 11.0 + 31.0 / 60.0, std::nullopt, std::nullopt,
          std::nullopt, std::nullopt, utc(1994, 3, 23, 12, 35, 19)}},
        {"RmcModeNotValid",
         "$GPRMC,123519,A,4807.038,N,01131.000,E,,,230394,,,N*7F",
         GpsLineVerdict::Report,
         {false, std::nullopt, 48.1173, 11.0 + 31.0 / 60.0, std::nullopt, std::nullopt,
          std::nullopt, std::nullopt, utc(1994, 3, 23, 12, 35, 19)}},
        {"RmcAllEmpty", "$GPRMC,,V,,,,,,,,,,N*53", GpsLineVerdict::Report, {false}},
        {"GgaNoFix",
         "$GPGGA,123519,,,,,0,00,,,M,,M,,*6B",
         GpsLineVerdict::Report,
         {false, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
          0, utc(0, 0, 0, 12, 35, 19)}},
        {"OtherSentenceIgnored",
         "$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74",
         GpsLineVerdict::Ignored,
         {}},
        {"WrongChecksum",
         "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6B",
         GpsLineVerdict::Refused,
         {}},
        {"NoChecksum",
         "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W",
         GpsLineVerdict::Refused,
         {}},
        {"ChangedByteUnderChecksum",
         "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230395,003.1,W*6A",
         GpsLineVerdict::Refused,
         {}},
        {"UnknownHemisphere",
         "$GPRMC,123519,A,4807.038,X,01131.000,E,022.4,084.4,230394,003.1,W*7C",
         GpsLineVerdict::Refused,
         {}},
        {"LetterInLatitude",
         "$GPRMC,123519,A,48O7.038,N,01131.000,E,022.4,084.4,230394,003.1,W*15",
         GpsLineVerdict::Refused,
         {}},
        {"MinuteOutOfRange",
         "$GPRMC,126519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6F",
         GpsLineVerdict::Refused,
         {}},
        {"Empty", "", GpsLineVerdict::Refused, {}},
        {"Garbage", std::string("\xff\0$*00garbage", 13), GpsLineVerdict::Refused, {}},
    };
}

class NmeaSentence : public ::testing::TestWithParam<NmeaCase> {};

TEST_P(NmeaSentence, IsReadAsItSays) {
    const NmeaCase& c = GetParam();
    const GpsLineResult result = readNmeaSentence(c.line);
    ASSERT_EQ(result.verdict, c.verdict);
    test::expectReport(result.report, c.report);
}

INSTANTIATE_TEST_SUITE_P(Table, NmeaSentence, ::testing::ValuesIn(nmeaCases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace velmora
