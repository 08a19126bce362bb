// TNC2 lines and escaped lines turned into monitor texts for velmora-decode.
#include "core/aprs/monitor_text.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The header is " 1:Fm", the source, "To", the destination, an optional "Via" and path, then the
// fixed UI fields and the time, with a CR after the header and after the information field. Len
// counts bytes after "<0xNN>" forms become bytes, in either case of hex. "<0x4>" has one digit, so
// it stays as text. The fourth case thus gives 11 bytes, and an empty information field gives
// Len=0 and "\r\r".
TEST(Tnc2ToMonitorText, BuildsTheTextDirewolfDelivers) {
    struct Case {
        std::string tnc2, monitor;
    };
    for (const Case& c : {
             Case{"AB1CD-9>APRS,WIDE1-1,WIDE2-1:!5130.12N/00007.45W-Test",
                  " 1:Fm AB1CD-9 To APRS Via WIDE1-1,WIDE2-1 <UI pid=F0 Len=24 PF=0 "
                  ">[20:51:59]\r!5130.12N/00007.45W-Test\r"},
             Case{"AB1CD>APRS:>Hi", " 1:Fm AB1CD To APRS <UI pid=F0 Len=3 PF=0 >[20:51:59]\r>Hi\r"},
             Case{"AB1CD>APRS,N0DIG-3*,WIDE2-1:",
                  " 1:Fm AB1CD To APRS Via N0DIG-3*,WIDE2-1 <UI pid=F0 Len=0 PF=0 >[20:51:59]\r\r"},
             Case{"AB1CD>APRS:a<0x0d>b<0x00><0xFF><0x4>:",
                  std::string(" 1:Fm AB1CD To APRS <UI pid=F0 Len=11 PF=0 >[20:51:59]\ra\rb") +
                      '\0' + "\xff<0x4>:\r"},
         }) {
        std::string monitor;
        const Result result = tnc2ToMonitorText(c.tnc2, "20:51:59", monitor);
        EXPECT_TRUE(result.ok) << c.tnc2;
        EXPECT_EQ(monitor, c.monitor);
    }
}

// The refused lines have no ":", no ">", an empty source, an empty destination (with or without a
// path), or a blank in the source. Each is refused with a non-empty error.
TEST(Tnc2ToMonitorText, RefusesLinesWithoutAHeader) {
    for (const char* line : {"no colon at all", "NOARROW:info", ">APRS:info", "AB1CD>:info",
                             "AB1CD>,WIDE1-1:x", "AB 1CD>APRS:x"}) {
        std::string monitor;
        const Result result = tnc2ToMonitorText(line, "20:51:59", monitor);
        EXPECT_FALSE(result.ok) << line;
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(UnescapeMonitorText, ReadsTheCEscapes) {
    std::string monitor;
    ASSERT_TRUE(unescapeMonitorText(R"(a\rb\nc\x00\xfF\\d)", monitor).ok);
    EXPECT_EQ(monitor, std::string("a\rb\nc") + '\0' + "\xff\\d");
}

TEST(UnescapeMonitorText, RefusesBrokenEscapes) {
    // The refused escapes are a lone backslash at the end, \x with one or with non-hex digits, and
    // any escape outside those read above, such as \t.
    for (const char* line : {R"(ab\)", R"(\x4)", R"(\xg0)", R"(\t)"}) {
        std::string monitor;
        EXPECT_FALSE(unescapeMonitorText(line, monitor).ok) << line;
    }
}

} // namespace
} // namespace velmora
