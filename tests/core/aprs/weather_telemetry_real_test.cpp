// Real weather and telemetry packets, with the values Direwolf's decode_aprs reads from them.
// decode_aprs takes the wind speed after a position ("ddd/sss") for knots and shows it in mph;
// here it is the mph the station sent. Its pressure in inches of mercury is the same reading.
#include "core/aprs/telemetry.h"
#include "core/aprs/weather_values.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Each row pairs a received info field with the WeatherValues readWeatherValues must give. A field
// the station left as dots or blanks stays absent in the expected struct: "t..." in the third row
// has no temperature, and "r   p   " in the fourth leaves both rain totals absent while "P000"
// still gives 0. "h00" reads as 100 % humidity. "b10167" is 1016.7 hPa kept in tenths. In the
// sixth row nothing after the "O" is expected, so the s010 and L500 that follow it are not read.
TEST(RealWeatherReports, ReadTheValuesDecodeAprsReads) {
    // An unnamed struct keeps each packet text beside its expected values, so the table reads as a
    // list of real captures.
    const struct {
        const char* info;
        WeatherValues expected;
    } cases[] = {
        {"@051342z4121.98N/07212.92W_030/010g010t032r000P000p000h00b10167KGON Weather Info",
         {.windDirectionDegrees = 30,
          .windSpeedMph = 10,
          .windGustMph = 10,
          .temperatureFahrenheit = 32,
          .rainLastHourHundredthsInch = 0,
          .rainLast24HoursHundredthsInch = 0,
          .rainSinceMidnightHundredthsInch = 0,
          .humidityPercent = 100,
          .pressureTenthsHpa = 10167}},
        {"@051343z5547.77N/03758.85E_155/001g001t027r000p000P000h89b10184L005Balashikha",
         {.windDirectionDegrees = 155,
          .windSpeedMph = 1,
          .windGustMph = 1,
          .temperatureFahrenheit = 27,
          .rainLastHourHundredthsInch = 0,
          .rainLast24HoursHundredthsInch = 0,
          .rainSinceMidnightHundredthsInch = 0,
          .humidityPercent = 89,
          .pressureTenthsHpa = 10184,
          .luminosityWattsPerSquareMetre = 5}},
        {"@051342z4320.16N/08923.41W_356/000g000t...r000p000P000b09830FWXOSWM918 Arlington",
         {.windDirectionDegrees = 356,
          .windSpeedMph = 0,
          .windGustMph = 0,
          .rainLastHourHundredthsInch = 0,
          .rainLast24HoursHundredthsInch = 0,
          .rainSinceMidnightHundredthsInch = 0,
          .pressureTenthsHpa = 9830}},
        {"=5247.83N/00714.78E_284/005g012t058r   p   P000h96b10260KU2k",
         {.windDirectionDegrees = 284,
          .windSpeedMph = 5,
          .windGustMph = 12,
          .temperatureFahrenheit = 58,
          .rainSinceMidnightHundredthsInch = 0,
          .humidityPercent = 96,
          .pressureTenthsHpa = 10260}},
        {"_08101805c319s000g003t074h41e1w",
         {.windDirectionDegrees = 319,
          .windSpeedMph = 0,
          .windGustMph = 3,
          .temperatureFahrenheit = 74,
          .humidityPercent = 41}},
        {"_12032359c180s001g002t033r010p040P080b09860h98Os010L500",
         {.windDirectionDegrees = 180,
          .windSpeedMph = 1,
          .windGustMph = 2,
          .temperatureFahrenheit = 33,
          .rainLastHourHundredthsInch = 10,
          .rainLast24HoursHundredthsInch = 40,
          .rainSinceMidnightHundredthsInch = 80,
          .humidityPercent = 98,
          .pressureTenthsHpa = 9860}},
        {"@201750z3301.64N/09639.10W_c038s003g004t091r000P000h62b10108",
         {.windDirectionDegrees = 38,
          .windSpeedMph = 3,
          .windGustMph = 4,
          .temperatureFahrenheit = 91,
          .rainLastHourHundredthsInch = 0,
          .rainSinceMidnightHundredthsInch = 0,
          .humidityPercent = 62,
          .pressureTenthsHpa = 10108}},
        {"@251720z5552.00N/00426.00W_160/010g...t051h81b10100 U.K._Glasgow Airport",
         {.windDirectionDegrees = 160,
          .windSpeedMph = 10,
          .temperatureFahrenheit = 51,
          .humidityPercent = 81,
          .pressureTenthsHpa = 10100}},
        {";EFTP     *101720z6125.27N/02336.92E_310/006g...t061h57b10030",
         {.windDirectionDegrees = 310,
          .windSpeedMph = 6,
          .temperatureFahrenheit = 61,
          .humidityPercent = 57,
          .pressureTenthsHpa = 10030}},
        {"@101806z3303.70N/11634.43W_245/012g018t075r000p000P000h26b10161L905.DsVP",
         {.windDirectionDegrees = 245,
          .windSpeedMph = 12,
          .windGustMph = 18,
          .temperatureFahrenheit = 75,
          .rainLastHourHundredthsInch = 0,
          .rainLast24HoursHundredthsInch = 0,
          .rainSinceMidnightHundredthsInch = 0,
          .humidityPercent = 26,
          .pressureTenthsHpa = 10161,
          .luminosityWattsPerSquareMetre = 905}},
    };
    for (const auto& c : cases) {
        // Puts the packet text on any failure message, so a failing row can be told apart from the
        // other nine.
        SCOPED_TRACE(c.info);
        EXPECT_EQ(readWeatherValues(c.info), c.expected);
    }
}

using Bits = std::array<bool, kTelemetryBits>;

// The "T#" report is a sequence number, five analog fields and eight bit digits separated by
// commas. The expected TelemetryReport holds the sequence, the analog values that were present,
// and the bits, or nullopt where the form carries none.
TEST(RealTelemetryReports, ReadTheValuesDecodeAprsReads) {
    // Decimal analog fields are kept as written, and "00000000" gives an all-false Bits{}.
    EXPECT_EQ(readTelemetryReport("T#732,4.2,0.4,22.0,0.0,1.0,00000000"),
              (TelemetryReport{732, {4.2, 0.4, 22.0, 0.0, 1.0}, Bits{}}));
    // Leading zeros are dropped, so "066" gives sequence 66 and "062" gives 62. The bits keep the
    // order they are written in, left digit first.
    EXPECT_EQ(readTelemetryReport("T#066,186,255,129,062,119,10010111"),
              (TelemetryReport{66, {186, 255, 129, 62, 119}, Bits{1, 0, 0, 1, 0, 1, 1, 1}}));
    // Empty analog fields give no values at all rather than zeros, while the bits are still read.
    EXPECT_EQ(readTelemetryReport("T#324,,,,,,01000001"),
              (TelemetryReport{324, {}, Bits{0, 1, 0, 0, 0, 0, 0, 1}}));
    // Comment telemetry sits between two "|" bars after free text. It yields a sequence and
    // channel values but never bits, hence the nullopt. This text gives three channels and the
    // next only two, so the channel count follows the encoded length.
    EXPECT_EQ(readCommentTelemetry("'I',l >/ comment |!wEU!![S|"),
              (TelemetryReport{86, {3328, 0, 5328}, std::nullopt}));
    EXPECT_EQ(readCommentTelemetry("GLoRa_APRS_iGate@EA2TU_Isla Playa|%g%\\!H|"),
              (TelemetryReport{434, {423, 39}, std::nullopt}));
}

// EQNS holds three coefficients a, b, c per channel, and the value is a·x² + b·x + c. For the
// report below, Vin 1 is 0 + 0.079·160 + 0 = 12.64, Temp 1 is 0.5·170 − 64 = 21, Deco1h is 10·12 =
// 120, Eff1h is 3, and RXd is 10·25 − 0 = 250. PARM and UNIT give the five channel names and units
// first, then the eight bit names and units.
TEST(RealTelemetryDefinitions, ScaleAReportAsDecodeAprsDoes) {
    // A station's four real definitions, then a report made up for them.
    TelemetryDefinitions definitions;
    for (const char* text : {
             "PARM.Vin 1,Temp 1,Deco1h,Eff1h,RXd,O1,O2,O3,O4,I1,I2,I3,I4",
             "UNIT.Volt,C,Pkt,Pcnt,RXPkt,On,On,On,On,Hi,Hi,Hi,Hi",
             "EQNS.0,0.079,0,0,0.5,-64,0,10,0,0,1,0,0,10,-0",
             "BITS.11111111,Telemetrie 2  OE3BUB",
         }) {
        // Each definition line must be accepted into the same definitions object. The text is
        // streamed so a rejected line is named.
        EXPECT_TRUE(readTelemetryDefinition(text, definitions)) << text;
    }
    const auto report = readTelemetryReport("T#017,160,170,12,3,25,10000001");
    // ASSERT rather than EXPECT stops the test before *report is dereferenced when the report
    // cannot be read.
    ASSERT_TRUE(report);
    // decode_aprs: Vin 1=12.640 Volt, Temp 1=21.0 C, Deco1h=120 Pkt, Eff1h=3 Pcnt,
    // RXd=250 RXPkt, O1= On1, O2= On0, ... I4= Hi1.
    const struct {
        // One row per analog channel. The loop below indexes this array up to kTelemetryChannels,
        // so the array needs that many rows.
        const char* name;
        double value;
        const char* unit;
    } channels[] = {{"Vin 1", 12.64, "Volt"},
                    {"Temp 1", 21.0, "C"},
                    {"Deco1h", 120, "Pkt"},
                    {"Eff1h", 3, "Pcnt"},
                    {"RXd", 250, "RXPkt"}};
    for (std::size_t i = 0; i < kTelemetryChannels; ++i) {
        const auto reading = channelReading(*report, definitions, i);
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->name, channels[i].name);
        // EXPECT_NEAR because 0.079·160 is not exact in binary floating point.
        EXPECT_NEAR(reading->value, channels[i].value, 1e-9);
        EXPECT_EQ(reading->unit, channels[i].unit);
    }
    // Bit 0 is the left digit of "10000001". Its name O1 and unit On are the sixth entries of PARM
    // and UNIT, after the five channel entries.
    EXPECT_EQ(bitReading(*report, definitions, 0), (BitReading{true, "O1", "On"}));
    EXPECT_EQ(bitReading(*report, definitions, 1), (BitReading{false, "O2", "On"}));
    EXPECT_EQ(bitReading(*report, definitions, 7), (BitReading{true, "I4", "Hi"}));
    // The title is the BITS text after the comma, with its inner double blank kept.
    EXPECT_EQ(definitions.projectTitle, "Telemetrie 2  OE3BUB");
}

} // namespace
} // namespace velmora
