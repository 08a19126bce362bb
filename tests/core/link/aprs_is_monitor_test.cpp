// APRS-IS packet lines as the monitor frames of the reception path.
#include "core/link/aprs_is_monitor.h"

#include <gtest/gtest.h>
#include <string>

namespace velmora {
namespace {

// The via list keeps the q construct and the gate as given. Len counts the information bytes:
// "!5130.12N/00007.45W-Test" is 24. The time passed in appears in brackets before the information
// field.
TEST(InternetMonitorFrame, PacketLineBecomesTheMonitorTextOfAHeardPacket) {
    const auto frame =
        internetMonitorFrame("AB1CD-9>APRS,WIDE1-1,qAR,EF2GH:!5130.12N/00007.45W-Test", "14:03:22");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->kind, 'U');
    EXPECT_EQ(frame->callFrom, "AB1CD-9");
    EXPECT_EQ(frame->callTo, "APRS");
    EXPECT_EQ(frame->data, " 1:Fm AB1CD-9 To APRS Via WIDE1-1,qAR,EF2GH <UI pid=F0 Len=24 PF=0 "
                           ">[14:03:22]\r!5130.12N/00007.45W-Test\r");
}

TEST(InternetMonitorFrame, InfoBytesStayAsTheyCame) {
    // The information field holds '>' and ':', which must not be read as address separators, plus
    // a high byte and a control byte. All of them must appear unchanged between "]\r" and the
    // closing "\r".
    const std::string info("><0x41>\xB0:\x01", 10);
    const auto frame = internetMonitorFrame("AB1CD>APRS:" + info, "14:03:22");
    ASSERT_TRUE(frame);
    EXPECT_NE(frame->data.find("]\r" + info + "\r"), std::string::npos);
}

TEST(InternetMonitorFrame, LineWithoutAddressesIsNoPacket) {
    // The lines are refused for these reasons: no ':' ending the addresses, an empty source, an
    // empty destination, ':' before '>', and a space inside the callsign.
    for (const char* line : {"AB1CD>APRS", ">APRS:x", "AB1CD>:x", "AB1CD:x>y", "AB 1CD>APRS:x"}) {
        EXPECT_FALSE(internetMonitorFrame(line, "14:03:22")) << line;
    }
}

} // namespace
} // namespace velmora
