// The failure rule of decodeRX: a failing step changes nothing, writes one record, and the
// decoder goes on; out-values that no step writes keep what the caller handed in.
#include "decode_helpers.h"

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

const std::string kRecordEnd = "\"\r\n";

Decoded prefilled() {
    Decoded d;
    d.Lat = "lat";
    d.Lon = "lon";
    d.from = "from";
    d.digi = "digi";
    d.other = "other";
    d.toStation = "to";
    return d;
}

TEST(FailureRule, RecordQuotesTheWholeMonitorText) {
    const std::string text = monitorText("!5130.1");
    const Decoded d = decode(text);
    ASSERT_EQ(d.records.size(), 1U);
    EXPECT_EQ(d.records[0],
              "\"Invalid argument to a text operation error decodeRX:" + text + kRecordEnd);
}

TEST(FailureRule, ShortPositionTakesLongitudeFromTheUnchangedText) {
    const Decoded d = decode(monitorText("!5130.1"));
    EXPECT_EQ(d.Lat, "");
    EXPECT_EQ(d.Lon, "");
    EXPECT_EQ(d.kind, kKindPosition);
}

TEST(FailureRule, StagesThatDoNotRunLeaveTheCallersValues) {
    // A position writes Lat, Lon, from and digi; other and toStation keep theirs.
    const Decoded position = decode(monitorText("=5130.12N/00007.45W-"), prefilled());
    EXPECT_EQ(position.other, "other");
    EXPECT_EQ(position.toStation, "to");
    // A status writes only from, digi and other.
    const Decoded status = decode(monitorText(">Hi"), prefilled());
    EXPECT_EQ(status.Lat, "lat");
    EXPECT_EQ(status.Lon, "lon");
    EXPECT_EQ(status.toStation, "to");
    EXPECT_EQ(status.other, "Hi");
}

TEST(FailureRule, TextWithoutFmKeepsTheCallersSource) {
    const Decoded d = decode("no header at all", prefilled());
    EXPECT_EQ(d.from, "from");
    EXPECT_EQ(d.digi, "");
    EXPECT_EQ(d.records.size(), 1U);
}

TEST(FailureRule, DestinationWithoutBlankKeepsTheRestOfTheLine) {
    // Mic-E reads the destination, so what it holds shows in the latitude text.
    const Decoded d = decode(" 1:Fm AB1CD-9 To S34RWW\r`-(!l\"v>/\r");
    EXPECT_EQ(d.records.size(), 1U);
    EXPECT_EQ(d.Lat, "3342.77N"); // the CR after the destination adds nothing
    EXPECT_EQ(d.Lon, "11712.05W");
}

TEST(FailureRule, WrappedSourceWithoutArrowKeepsTheRestFilledUpWithBlanks) {
    const std::string text = " 1:Fm EF2GH To APRS <UI>\r}AB1CD:=5130.12N/00007.45W-\r";
    const Decoded d = decode(text);
    EXPECT_EQ(d.from, "AB1CD:=5130.12N/00007.45W-\r" + std::string(4000 - text.size(), ' '));
    EXPECT_EQ(d.Lat, "5130.12N");
    EXPECT_EQ(d.records.size(), 2U); // the source and the wrapped destination
}

TEST(FailureRule, WrappedDestinationWithoutCommaKeepsTheRest) {
    const Decoded d = decode(" 1:Fm EF2GH To APRS <UI>\r}AB1CD>S34RWW:`-(!l\"v>/\r");
    EXPECT_EQ(d.records.size(), 1U);
    EXPECT_EQ(d.from, "AB1CD");
    // the destination is "S34RWW:`-(!...": its first six characters are those of S34RWW
    EXPECT_EQ(d.Lat, "3342.77N");
}

TEST(FailureRule, OnlyTheFirst4000CharactersAreSearchedForTheSource) {
    const std::string longText = std::string(3998, 'x') + "Fm AB1CD-9 To APRS\r!";
    EXPECT_EQ(decode(longText, prefilled()).from, "from");
    // No blank after the source within the window: the step fails and changes nothing.
    const std::string noBlank = std::string(3985, 'x') + "Fm AB1CD-9" + std::string(20, 'y');
    const Decoded d = decode(noBlank, prefilled());
    EXPECT_EQ(d.from, "from");
    EXPECT_EQ(d.records.size(), 1U);
}

TEST(FailureRule, WrapperBeyond4000CharactersIsNotSeen) {
    const std::string header = " 1:Fm EF2GH To APRS Via " + std::string(3980, 'W') + " x\r";
    const Decoded d = decode(header + "}AB1CD>APRS:>Hi\r");
    EXPECT_EQ(d.from, "EF2GH ");
    EXPECT_EQ(d.kind, kKindPosition);
}

TEST(FailureRule, TextPassedAlsoAsAnOutValueIsDecodedWhole) {
    NullErrorLog log;
    std::string text = monitorText(">Net open tonight");
    std::string Lat, Lon, digi, other, toStation;
    EXPECT_EQ(decodeRX(text, Lat, Lon, text, digi, other, toStation, log), kKindStatus);
    EXPECT_EQ(text, "AB1CD-9 ");
    EXPECT_EQ(other, "Net open tonight");
}

} // namespace
} // namespace velmora::testing
