// Source, destination, path and wrapped reports of decodeRX.
#include "decode_helpers.h"

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

// path is what the monitor header shows after Via; digi is the text the decoder is expected to
// return for it.
struct PathCase {
    std::string path;
    std::string digi;
};

class PathNormalisation : public ::testing::TestWithParam<PathCase> {};

// Every path here is read without a record; only the digi text differs.
TEST_P(PathNormalisation, MarksUsedWideHopsAtEitherEnd) {
    const Decoded d = decode(monitorText("!5130.12N/00007.45W-Test", GetParam().path));
    EXPECT_EQ(d.digi, GetParam().digi);
    EXPECT_TRUE(d.records.empty());
}

// A WIDEn-N at the first or last element gets "*" when N is below n, as in WIDE2-1 and WIDE3-2.
// WIDE1-1 and WIDE2-2 stay unmarked, and so do elements that are not of that form. An element that
// already carries "*" keeps it.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathNormalisation,
    ::testing::Values(PathCase{"WIDE1-1,WIDE2-1", "WIDE1-1,WIDE2-1*"},
                      PathCase{"WIDE2-2", "WIDE2-2"}, PathCase{"WIDE3-2", "WIDE3-2*"},
                      PathCase{"WIDE3-2,WIDE", "WIDE3-2*,WIDE"},
                      PathCase{"AB1CD-1*,WIDE2-1", "AB1CD-1*,WIDE2-1*"},
                      PathCase{"WIDE2-1,AB1CD-1*", "WIDE2-1*,AB1CD-1*"},
                      PathCase{"WIDE1-1", "WIDE1-1"}, PathCase{"RELAY", "RELAY"},
                      PathCase{"WIDE2", "WIDE2"}, PathCase{"", ""},
                      // the middle element is not looked at
                      PathCase{"WIDE1-1,WIDE3-2,WIDE2-2", "WIDE1-1,WIDE3-2,WIDE2-2"}));

// The source keeps its trailing blank, and the last path element is starred by the rule above.
TEST(MonitorHeader, ReadsSourceWithItsBlankDestinationAndPath) {
    const Decoded d = decode(monitorText("!5130.12N/00007.45W-Test"));
    EXPECT_EQ(d.kind, kKindPosition);
    EXPECT_EQ(d.from, "AB1CD-9 ");
    EXPECT_EQ(d.digi, "WIDE1-1,WIDE2-1*");
    EXPECT_EQ(d.Lat, "5130.12N");
    EXPECT_EQ(d.Lon, "00007.45W");
    EXPECT_EQ(d.other, "Test");
    EXPECT_TRUE(d.records.empty());
}

TEST(MonitorHeader, HeaderWithoutViaGivesAnEmptyPath) {
    const Decoded d = decode(monitorText("!5130.12N/00007.45W-", ""));
    EXPECT_EQ(d.digi, "");
    EXPECT_EQ(d.from, "AB1CD-9 ");
}

// The path ends at the CR rather than at a blank, and it is still normalised.
TEST(MonitorHeader, PathRunningToTheLineEndIsCutAtTheCr) {
    const Decoded d = decode(" 1:Fm AB1CD-9 To APRS Via WIDE1-1,WIDE2-1\r!5130.12N/00007.45W-\r");
    EXPECT_EQ(d.digi, "WIDE1-1,WIDE2-1*");
    EXPECT_TRUE(d.records.empty());
}

// Without a CR there is no end of header: the path is not read and the information field does not
// start with a type character.
TEST(MonitorHeader, TextWithoutCrIsAllInformationField) {
    const Decoded d = decode("Fm AB1CD-9 To APRS Via WIDE1-1 !5130.12N/00007.45W-");
    EXPECT_EQ(d.from, "AB1CD-9 ");
    EXPECT_EQ(d.digi, "");
    EXPECT_EQ(d.Lat, ""); // the information field does not start with "!"
    EXPECT_EQ(d.kind, kKindPosition);
}

// The source is searched in a window filled out with blanks, so a source at the very end still
// finds a following blank.
TEST(MonitorHeader, SourceAtTheEndOfAShortTextTakesTheBlankOfTheFilledWindow) {
    EXPECT_EQ(decode("Fm AB1CD").from, "AB1CD ");
}

// from is the wrapped source with no blank. digi puts "TCPIP," before the normalised outer path
// and drops the rest of the wrapped path.
TEST(WrappedReport, DecodesTheWrappedPositionUnderTheWrappedSource) {
    const Decoded d = decode(monitorText("}AB1CD>APRS,TCPIP,EF2GH*:!5130.12N/00007.45W-", "WIDE2-1",
                                         "APRS", "EF2GH-10"));
    EXPECT_EQ(d.kind, kKindPosition);
    EXPECT_EQ(d.from, "AB1CD");
    EXPECT_EQ(d.digi, "TCPIP,WIDE2-1*");
    EXPECT_EQ(d.Lat, "5130.12N");
    EXPECT_EQ(d.Lon, "00007.45W");
    EXPECT_TRUE(d.records.empty());
}

// Mic-E takes its latitude from the wrapped destination S34RWW, not the outer APRS. With an empty
// outer path, digi is just "TCPIP,".
TEST(WrappedReport, UsesTheWrappedDestinationForMicE) {
    const Decoded d =
        decode(monitorText("}AB1CD>S34RWW,TCPIP,EF2GH*:`-(!l\"v>/", "", "APRS", "EF2GH-10"));
    EXPECT_EQ(d.Lat, "3342.77N");
    EXPECT_EQ(d.Lon, "11712.05W");
    EXPECT_EQ(d.digi, "TCPIP,");
}

// An outer path that already names TCPIP is kept as it stands, with no "TCPIP," put before it.
TEST(WrappedReport, KeepsAPathThatAlreadyNamesTcpip) {
    EXPECT_EQ(decode(monitorText("}AB1CD>APRS,TCPIP:>Hi", "TCPIP*")).digi, "TCPIP*");
}

// A message inside a wrapper is not decoded as one: kind stays position and toStation stays empty.
TEST(WrappedReport, WrappedMessageIsNotAMessage) {
    const Decoded d = decode(monitorText("}AB1CD>APRS,TCPIP,EF2GH*::EF2GH-9  :hello{1"));
    EXPECT_EQ(d.kind, kKindPosition);
    EXPECT_EQ(d.from, "AB1CD");
    EXPECT_EQ(d.Lat, "");
    EXPECT_EQ(d.Lon, "");
    EXPECT_EQ(d.toStation, "");
}

// Objects and status reports do decode inside a wrapper, and the object name still replaces the
// source.
TEST(WrappedReport, WrappedObjectAndStatusAreDecoded) {
    const Decoded object =
        decode(monitorText("}AB1CD>APRS,TCPIP:;MEETING  *101500z5130.12N/00007.45W-Club"));
    EXPECT_EQ(object.kind, kKindObject);
    EXPECT_EQ(object.from, "MEETING");
    EXPECT_EQ(object.Lat, "5130.12N");
    const Decoded status = decode(monitorText("}AB1CD>APRS,TCPIP:>Net open tonight"));
    EXPECT_EQ(status.kind, kKindStatus);
    EXPECT_EQ(status.other, "Net open tonight");
}

} // namespace
} // namespace velmora::testing
