/*
 * Checks readGpsdLine, which reads one line of gpsd JSON and returns a verdict and a report. TPV
 * lines give the fix, position, altitude, speed, course and time. SKY lines give the number of
 * satellites used. Other classes are Ignored, and lines that are not a JSON object with a string
 * class are Refused. The verdict is asserted first, so the report is compared only when the
 * verdict matches.
 */
#include "core/gps/gpsd_reader.h"
#include "gps_report_matchers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

// One table row. The expected report's fields are written in the order fix flag, dimensions,
// latitude, longitude, altitude, speed, course, satellites used, time.
struct GpsdCase {
    std::string name;
    std::string line;
    GpsLineVerdict verdict;
    GpsReport report;
};

// TPV rows show altMSL preferred over altHAE (12, not 60). Mode 1 gives no fix, and mode 0 keeps
// the position without a fix. Mode 3 without lat and lon gives no fix but keeps the altitude. A
// latitude of 91 empties the report while the verdict is still Report. SKY rows show uSat taken as
// given; without it, the satellites marked used are counted, two of four here. A SKY line with
// neither is Ignored.
std::vector<GpsdCase> gpsdCases() {
    // Every Ignored and Refused row expects a report with all fields absent.
    const GpsReport noReport{};
    // Refused rows include a number with a leading zero, text after the object, a top-level array
    // and 40 nested arrays. Spaces around an object are accepted, as the PPS row shows.
    return {
        {"Tpv3DFix",
         R"({"class":"TPV","device":"/dev/ttyUSB0","mode":3,"time":"2026-12-13T23:18:26.500Z",)"
         R"("ept":0.005,"lat":-33.8607,"lon":151.2089,"alt":42.5,"track":270.25,"speed":13.4})",
         GpsLineVerdict::Report,
         {true, 3, -33.8607, 151.2089, 42.5, 13.4, 270.25, std::nullopt,
          GpsUtcTime{2026, 12, 13, 23, 18, 26.5}}},
        {"Tpv2DFixWestNoAltitude",
         R"({"class":"TPV","mode":2,"time":"2026-01-02T03:04:05Z","lat":51.502,"lon":-0.1241})",
         GpsLineVerdict::Report,
         {true, 2, 51.502, -0.1241, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
          GpsUtcTime{2026, 1, 2, 3, 4, 5.0}}},
        {"TpvAltitudeAboveSeaLevelFirst",
         R"({"class":"TPV","mode":3,"lat":1.5,"lon":2.5,"altHAE":60.0,"altMSL":12.0,"alt":12.0})",
         GpsLineVerdict::Report,
         {true, 3, 1.5, 2.5, 12.0, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"TpvNoFix",
         R"({"class":"TPV","device":"/dev/ttyUSB0","mode":1})",
         GpsLineVerdict::Report,
         {false}},
        {"TpvModeUnknownKeepsPosition",
         R"({"class":"TPV","mode":0,"lat":1.0,"lon":2.0})",
         GpsLineVerdict::Report,
         {false, std::nullopt, 1.0, 2.0, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
          std::nullopt}},
        {"TpvFixWithoutPosition",
         R"({"class":"TPV","mode":3,"alt":100.0})",
         GpsLineVerdict::Report,
         {false, std::nullopt, std::nullopt, std::nullopt, 100.0, std::nullopt, std::nullopt,
          std::nullopt, std::nullopt}},
        {"TpvLatitudeOutOfRange",
         R"({"class":"TPV","mode":3,"lat":91.0,"lon":2.0})",
         GpsLineVerdict::Report,
         {false}},
        {"SkyUsedCount",
         R"({"class":"SKY","device":"/dev/ttyUSB0","nSat":11,"uSat":7,"hdop":0.9})",
         GpsLineVerdict::Report,
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
          std::nullopt, 7, std::nullopt}},
        {"SkySatellitesMarkedUsed",
         R"({"class":"SKY","satellites":[{"PRN":3,"el":40,"az":120,"ss":38,"used":true},)"
         R"({"PRN":7,"used":false},{"PRN":9,"used":true},{"PRN":12}]})",
         GpsLineVerdict::Report,
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
          std::nullopt, 2, std::nullopt}},
        {"SkyWithoutSatellites", R"({"class":"SKY","device":"/dev/ttyUSB0"})",
         GpsLineVerdict::Ignored, noReport},
        {"Version",
         R"({"class":"VERSION","release":"3.22","rev":"3.22","proto_major":3,"proto_minor":14})",
         GpsLineVerdict::Ignored, noReport},
        {"Devices",
         R"({"class":"DEVICES","devices":[{"class":"DEVICE","path":"/dev/ttyUSB0",)"
         R"("driver":"NMEA0183","activated":"2026-12-13T23:18:20.000Z","native":0,)"
         R"("bps":4800,"parity":"N","stopbits":1,"cycle":1.00}]})",
         GpsLineVerdict::Ignored, noReport},
        {"Watch", R"({"class":"WATCH","enable":true,"json":true,"nmea":false,"raw":0})",
         GpsLineVerdict::Ignored, noReport},
        {"UnknownClass", R"( {"class":"PPS","device":"/dev/pps0","real_sec":1} )",
         GpsLineVerdict::Ignored, noReport},
        {"EscapedStrings", R"({"class":"DEVICE","path":"\/dev\/tty\u00e9","x":"a\"b"})",
         GpsLineVerdict::Ignored, noReport},
        {"Garbage", "$GPRMC,not json", GpsLineVerdict::Refused, noReport},
        {"Empty", "", GpsLineVerdict::Refused, noReport},
        {"CutShort", R"({"class":"TPV","mode":3,"lat":51.5)", GpsLineVerdict::Refused, noReport},
        {"TrailingText", R"({"class":"TPV","mode":1} x)", GpsLineVerdict::Refused, noReport},
        {"NoClass", R"({"mode":3,"lat":1.0,"lon":2.0})", GpsLineVerdict::Refused, noReport},
        {"ClassNotAString", R"({"class":3})", GpsLineVerdict::Refused, noReport},
        {"NotAnObject", R"(["class","TPV"])", GpsLineVerdict::Refused, noReport},
        {"BadNumber", R"({"class":"TPV","mode":03})", GpsLineVerdict::Refused, noReport},
        {"TooDeep", R"({"class":"X","a":)" + std::string(40, '[') + std::string(40, ']') + "}",
         GpsLineVerdict::Refused, noReport},
    };
}

class GpsdLine : public ::testing::TestWithParam<GpsdCase> {};

TEST_P(GpsdLine, IsReadAsItSays) {
    const GpsdCase& c = GetParam();
    const GpsLineResult result = readGpsdLine(c.line);
    ASSERT_EQ(result.verdict, c.verdict);
    test::expectReport(result.report, c.report);
}

INSTANTIATE_TEST_SUITE_P(Table, GpsdLine, ::testing::ValuesIn(gpsdCases()),
                         [](const auto& info) { return info.param.name; });

// The command is compared byte for byte, including its closing newline.
TEST(GpsdWatch, AsksForJsonReportsOnOneLine) {
    EXPECT_EQ(kGpsdWatchCommand, "?WATCH={\"enable\":true,\"json\":true}\n");
}

} // namespace
} // namespace velmora
