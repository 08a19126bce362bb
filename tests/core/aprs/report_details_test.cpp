// Report details: real packets read as Direwolf's decode_aprs reads them, the fields a station
// may leave out, and the details in words.
#include "core/aprs/report_details.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
namespace {

using ::testing::ElementsAreArray;

// Pairs a packet's destination and information field with what reading it must give, so one table
// drives both the reader and the describer.
struct RealPacket {
    // readReportDetails takes the destination as well as the info field, since in Mic-E packets,
    // which open with ` or ', the APRS format keeps part of the report in the destination.
    std::string_view destination;
    std::string_view info;
    // What decode_aprs prints for the packet, for the reader of a failure.
    std::string_view decodeAprs;
    // The lines describeReportDetails must give, in order; the list is empty where the packet
    // carries none of the details, as in the last case.
    std::vector<std::string> lines;
    // What is left of the info field as the station's comment once the read parts are gone:
    // leading characters such as "/" or a space are kept, and it is "" where nothing is left.
    std::string_view comment;
};

// Real packets of each kind. decode_aprs gives speeds in mph; where it reads a weather station's
// wind speed as knots (3 mph shown as 3.5) the format's mph is kept here.
const std::vector<RealPacket> kRealPackets{
    {"T7QTPW",
     "'20q\x1c \x1c-/>k1zil@gmx.com 146.520simplex=",
     "0 MPH",
     {"Speed 0 km/h (0 knots)"},
     "k1zil@gmx.com 146.520simplex"},
    {"UR3VV3",
     "`w)\x1e\"A8j/]\"43}145.325MHz www.norfolkamateurradio.org=",
     "72 MPH, course 328, alt 92 ft",
     {"Course 328°, speed 117 km/h (63 knots)", "Altitude 92 ft (28 m)"},
     "145.325MHz www.norfolkamateurradio.org"},
    {"APT311",
     "/110500h5553.93N/00412.42W>128/000/A=000351/Listening with 136.5Hz Voice Alert",
     "0 MPH, course 128, alt 351 ft",
     {"Course 128°, speed 0 km/h (0 knots)", "Altitude 351 ft (107 m)"},
     "/Listening with 136.5Hz Voice Alert"},
    {"APOTC1",
     "!/6*'mR[OJ>j!G/A=000557 14.7V 22C",
     "0 MPH, course 292, alt 557 ft",
     {"Course 292°, speed 0 km/h (0 knots)", "Altitude 557 ft (170 m)"},
     " 14.7V 22C"},
    {"APZMDR",
     "!//G1/Syvl>rM_",
     "33 MPH, course 324",
     {"Course 324°, speed 53 km/h (29 knots)"},
     ""},
    {"APU25N",
     "=5025.44N/03015.21EyPHG23602/ 144.8 IGATE&DIGI {UIV32N}",
     "4 W height=80 6dBi omni",
     {"Power 4 W, antenna 80 ft (24 m), gain 6 dB, omni"},
     "2/ 144.8 IGATE&DIGI {UIV32N}"},
    {"APU25N",
     "=4406.46NS12308.93W#PHG73804/W2,ORn,OR www.kc7rjk.net ",
     "49 W height=80 8dBi omni",
     {"Power 49 W, antenna 80 ft (24 m), gain 8 dB, omni"},
     "4/W2,ORn,OR www.kc7rjk.net "},
    {"APRS",
     "@101806z4106.12N/07559.55W_255/003g012t076r000p003P000h57b10075.DsVP",
     "wind 3.5 mph, direction 255, gust 12, temperature 76, rain 0.00 in last hour, rain 0.03 in "
     "last 24 hours, rain 0.00 since midnight, humidity 57, barometer 29.75",
     {"Wind from 255° at 3 mph (5 km/h), gusts 12 mph (19 km/h)", "Temperature 76 °F (24.4 °C)",
      "Rain 0.00 in (0.0 mm) last hour, 0.03 in (0.8 mm) last 24 hours, 0.00 in (0.0 mm) since "
      "midnight",
      "Humidity 57 %", "Pressure 1007.5 hPa (29.75 inHg)"},
     ".DsVP"},
    {"APRX22",
     ";EFTP     *101720z6125.27N/02336.92E_310/006g...t061h57b10030",
     "wind 6.9 mph, direction 310, temperature 61, humidity 57, barometer 29.62",
     {"Wind from 310° at 6 mph (10 km/h)", "Temperature 61 °F (16.1 °C)", "Humidity 57 %",
      "Pressure 1003.0 hPa (29.62 inHg)"},
     ""},
    {"APRS",
     "_08101805c319s000g003t074h41e1w",
     "wind 0.0 mph, direction 319, gust 3, temperature 74, humidity 41",
     {"Wind from 319° at 0 mph (0 km/h), gusts 3 mph (5 km/h)", "Temperature 74 °F (23.3 °C)",
      "Humidity 41 %"},
     "e1w"},
    {"APN391",
     "$ULTW007C009D021E25F2271D000B905A000101DB001205190000002F",
     "wind 7.7 mph (the peak), direction 221, temperature 54.2, barometer 29.57, humidity 48",
     {"Wind from 221° at 3 mph (5 km/h), gusts 8 mph (12 km/h)", "Temperature 54 °F (12.3 °C)",
      "Rain 0.00 in (0.0 mm) since midnight", "Humidity 48 %", "Pressure 1001.3 hPa (29.57 inHg)"},
     ""},
    {"APDI23",
     ")T2GYOR!4741.17N/01738.20EIT2 Gyor http://gyor.aprs2.net:14501",
     "",
     {},
     "T2 Gyor http://gyor.aprs2.net:14501"},
};

// Checks each real packet end to end: it is read once, and then both its described lines and its
// leftover comment are compared.
TEST(ReportDetailsTest, RealPacketsReadAsDecodeAprsReadsThem) {
    for (const auto& packet : kRealPackets) {
        // Each failure message carries the info field and the decode_aprs text, so a mismatch can
        // be checked by hand against that reading.
        SCOPED_TRACE(std::string(packet.info) +
                     " / decode_aprs: " + std::string(packet.decodeAprs));
        const ReportDetails details = readReportDetails(packet.info, packet.destination);
        EXPECT_THAT(describeReportDetails(details), ElementsAreArray(packet.lines));
        // The comment is compared on its own because none of the expected lines ever includes it.
        EXPECT_EQ(details.comment, packet.comment);
    }
}

// One info field and the whole ReportDetails it must read to. The two are compared with ==, so any
// field the reader sets beyond those listed fails the case.
struct ReadCase {
    std::string_view info;
    ReportDetails expected;
};

// Exact values, fields left out, and the extensions the real packets above do not show.
TEST(ReportDetailsTest, FieldsReadAndLeftOut) {
    // The expected values fix these rules: "PHG5132" gives 25 W, 20 ft, 3 dB and direction 90;
    // "A=-00012" may be negative; ".../..." sets neither course nor speed; "h00" is 100 %; "t-05"
    // is -5 °F. Fields shown as dots or spaces stay unset, and a bare "`" or a position cut short
    // reads to an empty report rather than failing.
    const std::vector<ReadCase> cases{
        {"!4903.50N/07201.75W#PHG5132/A=-00012 x",
         {.altitudeFeet = -12, .powerHeightGain = PowerHeightGain{25, 20, 3, 90}, .comment = " x"}},
        {"!4903.50N/07201.75W#RNG0050 x", {.rangeMiles = 50.0, .comment = " x"}},
        {"!4903.50N/07201.75W>000/010", {.speedKnots = 10.0}},
        {"!4903.50N/07201.75W>.../... x |!!!!| !wAB!", {.comment = " x  "}},
        {"=/5L!!<*e7OS]S", {.altitudeFeet = 10005}},
        {"_10090556c...s   g005t-05r...p...P...h00b.....x",
         {.weather = {.windGustMph = 5.0, .temperatureFahrenheit = -5.0, .humidityPercent = 100},
          .weatherTime = "10090556",
          .comment = "x"}},
        {"$ULTW----0080FF9C----27A0",
         {.weather = {.windDirectionDegrees = 180,
                      .temperatureFahrenheit = -10.0,
                      .pressureHpa = 1014.4}}},
        {"`c51!f?>/'102030FFff comment",
         {.speedKnots = 57.0, .courseDegrees = 35, .comment = " comment"}},
        {"!4903.50N", {}},
        {"`", {}},
    };
    // Every case uses the same destination, so what differs between results comes from the info
    // field alone.
    for (const auto& [info, expected] : cases) {
        SCOPED_TRACE(info);
        EXPECT_EQ(readReportDetails(info, "5U2V08"), expected);
    }
}

// Base-91 telemetry between bars is taken out whole, even where its characters look like a
// "!DAO!" precision extension; a real extension beside it goes too.
TEST(ReportDetailsTest, TelemetryIsTakenBeforeThePrecisionExtension) {
    // Each pair is an info field and what shownComment must give after it is read. As "a|b |…| c"
    // giving "a|b  c" shows, a lone bar stays, a barred telemetry block goes whole, and the spaces
    // around it stay inside the text; those at either end are dropped, as the " x" cases giving
    // "x" show.
    const std::vector<std::pair<std::string_view, std::string_view>> cases{
        {"`c51!f?>/|!wEU!![S|", ""},
        {"`c51!f?>/]Going home|!wEU!![S|!wAB!=", "Going home"},
        {"`c51!f?>/'102030FFff|!!!w!!!!!!|", ""},
        {"!4903.50N/07201.75W>|!wEU!![S| x", "x"},
        {"!4903.50N/07201.75W>x !W12!|!!!!|", "x"},
        {"!4903.50N/07201.75W>a|b |!wEU!![S| c", "a|b  c"},
    };
    // The shown comment is checked rather than the raw one, so these cases test the removal of
    // telemetry and extensions, not how spaces are kept.
    for (const auto& [info, shown] : cases) {
        SCOPED_TRACE(info);
        EXPECT_EQ(shownComment(readReportDetails(info, "5U2V08")), shown);
    }
}

TEST(ReportDetailsTest, CompressedCourseSpeedAndRange) {
    // A compressed position whose course and speed bytes give course 88 and a speed that is not a
    // whole number, so the speed is checked within 0.1 of 36.2 knots.
    const ReportDetails moving = readReportDetails("=/5L!!<*e7>7P[", "APRS");
    EXPECT_EQ(moving.courseDegrees, 88);
    ASSERT_TRUE(moving.speedKnots);
    EXPECT_NEAR(*moving.speedKnots, 36.2, 0.1);

    // The same position with a range byte instead: rangeMiles is set and speedKnots is left unset,
    // so a compressed packet carries one or the other.
    const ReportDetails ranged = readReportDetails("=/5L!!<*e7>{?!", "APRS");
    ASSERT_TRUE(ranged.rangeMiles);
    EXPECT_NEAR(*ranged.rangeMiles, 20.1, 0.1);
    EXPECT_FALSE(ranged.speedKnots);
}

// Builds the details by hand so that the wording and rounding are tested apart from any packet
// reading.
TEST(ReportDetailsTest, DescribedInWords) {
    ReportDetails details;
    details.speedKnots = 18.4;
    details.courseDegrees = 245;
    details.altitudeFeet = 1234;
    // A PowerHeightGain without a direction is described as "omni".
    details.powerHeightGain = PowerHeightGain{25, 20, 3, std::nullopt};
    details.weather.rainSinceMidnightInches = 0.03;
    // Worked figures: 18.4 knots shows as 34 km/h and 18 knots, both rounded to whole numbers;
    // 1234 ft gets a thousands separator and becomes 376 m. With only the since-midnight rain set,
    // the rain line names only that period.
    EXPECT_THAT(
        describeReportDetails(details),
        ElementsAreArray({"Course 245°, speed 34 km/h (18 knots)", "Altitude 1,234 ft (376 m)",
                          "Power 25 W, antenna 20 ft (6 m), gain 3 dB, omni",
                          "Rain 0.03 in (0.8 mm) since midnight"}));
    // A default report gives no lines at all, not an empty line.
    EXPECT_TRUE(describeReportDetails(ReportDetails{}).empty());
}

} // namespace
} // namespace velmora
