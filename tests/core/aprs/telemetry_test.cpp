// Telemetry reports in both forms, the messages that define them, and channels read with them.
#include "core/aprs/telemetry.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Bits = std::array<bool, kTelemetryBits>;

// Builds an expected report. Channels not listed stay nullopt because the rest of the array is
// value-initialized, and the bits are absent unless given.
TelemetryReport report(std::optional<int> sequence,
                       std::array<std::optional<double>, kTelemetryChannels> channels,
                       std::optional<Bits> bits = std::nullopt) {
    return TelemetryReport{sequence, channels, bits};
}

TEST(TelemetryReports, ReadsTheDecimalForm) {
    // Bits are listed in the order of the sent digits, so "01101001" gives false, true, true, …,
    // true.
    const Bits bits{false, true, true, false, true, false, false, true};
    const struct {
        const char* info;
        // nullopt where the text must not be read as telemetry at all, not even in part.
        std::optional<TelemetryReport> expected;
    } cases[] = {
        {"T#005,199,000,255,073,123,01101001", report(5, {199, 0, 255, 73, 123}, bits)},
        {"T#MIC199,000,255,073,123,01101001", report({}, {199, 0, 255, 73, 123}, bits)},
        {"T#MIC,199,000,255,073,123,01101001", report({}, {199, 0, 255, 73, 123}, bits)},
        {"T#123,42", report(123, {42})},
        {"T#001,1,2", report(1, {1, 2})},
        {"T#001,1,2,3", report(1, {1, 2, 3})},
        {"T#001,1,2,3,4", report(1, {1, 2, 3, 4})},
        {"T#001,1,2,3,4,5", report(1, {1, 2, 3, 4, 5})},
        {"T#005,1.5,-2,,4", report(5, {1.5, -2, std::nullopt, 4})},
        // Bits then the station's comment; fewer than eight bits are the first ones.
        {"T#999,1,2,3,4,5,11111111 Solar site",
         report(999, {1, 2, 3, 4, 5}, Bits{1, 1, 1, 1, 1, 1, 1, 1})},
        {"T#007,1,2,3,4,5,101", report(7, {1, 2, 3, 4, 5}, Bits{1, 0, 1})},
        {"T#007,1,2,3,4,5,", report(7, {1, 2, 3, 4, 5})},
        {"T#ABC,1,2,3,4,5,00000000", std::nullopt},
        {"T#001,1,two,3", report(1, {1, std::nullopt, 3})},
        {"T#324,,,,,,01000001", report(324, {}, Bits{0, 1, 0, 0, 0, 0, 0, 1})},
        {"T#002,18,164,6,-76,NAPA SAMPHAN,000000000", report(2, {18, 164, 6, -76}, Bits{})},
        {"T#001", std::nullopt},
        {"T#001,,,", std::nullopt},
        {"T#", std::nullopt},
        {"!4903.50N/07201.75W>T#001,1", std::nullopt},
    };
    // As the cases show, the sequence may be "MIC" with or without a comma, blank or non-numeric
    // channels become nullopt, and text after the bits is ignored. A report needs at least one
    // numeric channel, and "T#" must open the text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info);
        EXPECT_EQ(readTelemetryReport(c.info), c.expected);
    }
}

// Reads telemetry from the barred base-91 block inside a comment: the first pair is the sequence,
// each following pair a channel.
TEST(TelemetryReports, ReadsTheBase91FormInAComment) {
    // "ss" is 82·91 + 82 = 7544; "!!" is 0, "{{" is 90·91 + 90 = 8280.
    const struct {
        const char* comment;
        // nullopt where no well-formed bar-enclosed block of two-character pairs is found.
        std::optional<TelemetryReport> expected;
    } cases[] = {
        {"|ss11|", report(7544, {1472})},
        {"Balloon |ss1122|", report(7544, {1472, 1564})},
        {"|!!!!!\"{{!\"|", report(0, {0, 1, 8280, 1})},
        {"|!\"!!!!!!!!{{| 3.7V", report(1, {0, 0, 0, 0, 8280})},
        // The sixth value holds the bits, B1 in its lowest.
        {"|!!!!!!!!!!!!\"!|", report(0, {0, 0, 0, 0, 0}, Bits{1, 1, 0, 1, 1, 0, 1, 0})},
        {"a|b |ss11|", report(7544, {1472})},
        {"|ss|", std::nullopt},               // no channel
        {"|ss1|", std::nullopt},              // odd length
        {"|ss11223344556677|", std::nullopt}, // more than seven pairs
        {"|ss 1|", std::nullopt},
        {"|ss11", std::nullopt},
        {"", std::nullopt},
    };
    // Per the rejections listed, a block needs one to seven pairs after the sequence pair, an even
    // length, no spaces and a closing bar; text before it, even with a lone bar, is allowed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        EXPECT_EQ(readCommentTelemetry(c.comment), c.expected);
    }
}

TEST(TelemetryDefinitions, ReadsNamesAndUnitsWithBlanks) {
    TelemetryDefinitions definitions;
    // One PARM. text fills the five channel names and then the eight bit names in order. Blank
    // fields stay empty, spaces around a name are trimmed ("Pres ", " ", "ATV "), and slots past
    // the last field stay empty.
    ASSERT_TRUE(readTelemetryDefinition("PARM.Battery,,Air Temp,Pres , ,Camra,Chute,,10m,ATV ",
                                        definitions));
    // UNIT. fills the channel units and then the bit labels the same way, leaving the PARM. names
    // untouched.
    ASSERT_TRUE(readTelemetryDefinition("UNIT.v/100,deg.F,,Mbar,Kft,Click,OPEN", definitions));
    using Names5 = std::array<std::string, kTelemetryChannels>;
    using Names8 = std::array<std::string, kTelemetryBits>;
    EXPECT_EQ(definitions.channelNames, (Names5{"Battery", "", "Air Temp", "Pres", ""}));
    EXPECT_EQ(definitions.bitNames, (Names8{"Camra", "Chute", "", "10m", "ATV"}));
    EXPECT_EQ(definitions.channelUnits, (Names5{"v/100", "deg.F", "", "Mbar", "Kft"}));
    EXPECT_EQ(definitions.bitLabels, (Names8{"Click", "OPEN"}));

    // A later PARM. replaces every name.
    ASSERT_TRUE(readTelemetryDefinition("PARM.Vin", definitions));
    EXPECT_EQ(definitions.channelNames, (Names5{"Vin"}));
    EXPECT_EQ(definitions.bitNames, Names8{});
}

TEST(TelemetryDefinitions, ReadsEquationsAndBitSense) {
    using Equations = std::array<TelemetryEquation, kTelemetryChannels>;
    // Each case is an EQNS. text, whether it is accepted, and the equations held afterward.
    const struct {
        const char* text;
        bool read;
        Equations equations;
    } cases[] = {
        {"EQNS.0,5.2,0,0,.53,-32,3,4.39,49,-32,3,18,1,2,3", true,
         Equations{{{0, 5.2, 0}, {0, .53, -32}, {3, 4.39, 49}, {-32, 3, 18}, {1, 2, 3}}}},
        {"EQNS.-0.001,0.25,-1.5", true, Equations{{{-0.001, 0.25, -1.5}}}},
        {"EQNS.,,10,0", true, Equations{{{0, 1, 10}, {0, 1, 0}}}},
        {"EQNS.0,1,x", false, Equations{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TelemetryDefinitions definitions;
        EXPECT_EQ(readTelemetryDefinition(c.text, definitions), c.read);
        EXPECT_EQ(definitions.equations, c.equations);
    }

    TelemetryDefinitions definitions;
    // BITS. takes exactly eight sense digits, then the project title after the comma.
    ASSERT_TRUE(readTelemetryDefinition("BITS.10110000,Weather balloon", definitions));
    EXPECT_EQ(definitions.bitSense, (Bits{1, 0, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(definitions.projectTitle, "Weather balloon");
    // Rejected texts: too few digits, a non-digit, a wrong keyword, a leading colon and plain
    // text. Each copy compares equal to the original afterward, so a failed read leaves the
    // definitions unchanged.
    for (const char* text : {"BITS.1011", "BITS.1011000x,T", "PARMS.A", ":PARM.A", "Hello"}) {
        SCOPED_TRACE(text);
        TelemetryDefinitions unchanged = definitions;
        EXPECT_FALSE(readTelemetryDefinition(text, unchanged));
        EXPECT_EQ(unchanged, definitions);
    }
}

TEST(TelemetryReadings, ScaleNameAndUnitEachChannel) {
    TelemetryDefinitions definitions;
    ASSERT_TRUE(readTelemetryDefinition("PARM.Battery,Temp,,Light,,Door,Heater", definitions));
    ASSERT_TRUE(readTelemetryDefinition("UNIT.V,deg.C,,,,open,on", definitions));
    // The third triple is blank, so channel 2 gets a=0, b=1, c=0 and passes its value through
    // unchanged.
    ASSERT_TRUE(readTelemetryDefinition("EQNS.0,0.01,0,0.5,-1,-40,,,,0,0.25,0", definitions));
    ASSERT_TRUE(readTelemetryDefinition("BITS.01000000,Site", definitions));
    // The fifth channel is blank, and the bits "10000000" are compared against the sense
    // "01000000".
    const auto sent = readTelemetryReport("T#001,1234,10,7,8,,10000000");
    ASSERT_TRUE(sent);

    // Each value is scaled as a·x² + b·x + c: here 0·1234² + 0.01·1234 + 0 = 12.34.
    EXPECT_EQ(channelReading(*sent, definitions, 0), (ChannelReading{12.34, "Battery", "V"}));
    // With a=0.5, b=-1, c=-40 and x=10: 0.5·100 − 10 − 40 = 0.
    EXPECT_EQ(channelReading(*sent, definitions, 1),
              (ChannelReading{0.5 * 100 - 10 - 40, "Temp", "deg.C"}));
    EXPECT_EQ(channelReading(*sent, definitions, 2), (ChannelReading{7, "", ""}));
    // 0.25·8 = 2. The name is set but the unit field is blank.
    EXPECT_EQ(channelReading(*sent, definitions, 3), (ChannelReading{2, "Light", ""}));
    // A blank value gives no reading at all; index 5 is past the five channels and gives none
    // either.
    EXPECT_EQ(channelReading(*sent, definitions, 4), std::nullopt);
    EXPECT_EQ(channelReading(*sent, definitions, 5), std::nullopt);

    // A bit is on when it equals its sense.
    EXPECT_EQ(bitReading(*sent, definitions, 0), (BitReading{false, "Door", "open"}));
    // Traced: bit 0 is sent 1 against sense 0, so it is off; bit 1 is sent 0 against sense 1, so
    // it is off; bit 2 is sent 0 against sense 0, so it is on, with no name or label.
    EXPECT_EQ(bitReading(*sent, definitions, 1), (BitReading{false, "Heater", "on"}));
    EXPECT_EQ(bitReading(*sent, definitions, 2), (BitReading{true, "", ""}));
    // Index 8 is past the eight bits, and a report sent without bits gives no bit reading even
    // though definitions exist.
    EXPECT_EQ(bitReading(*sent, definitions, 8), std::nullopt);
    EXPECT_EQ(bitReading(*readTelemetryReport("T#001,1"), definitions, 0), std::nullopt);
}

} // namespace
} // namespace velmora
