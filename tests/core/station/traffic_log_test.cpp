// The traffic log: a readable line per frame heard or sent, and the bounded buffer a window
// drains in batches.
#include "core/station/traffic_log.h"
#include "support/monitor_texts.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::monitorFrame;

// Only the time of day of this stamp appears in a line.
const LocalDateTime kAt{2026, 12, 13, 14, 3, 22};

TEST(TrafficLine, ShowsEachFrameWithItsKindAndControlBytesVisible) {
    const struct {
        AgwFrame frame;
        const char* line;
    } cases[] = {
        {monitorFrame("AB1CD-9", "WIDE1-1", "!5130.12N/00007.45W-Test"),
         "14:03:22 RX 1 AB1CD-9>APRS,WIDE1-1 position 5130.12N 00007.45W | "
         "!5130.12N/00007.45W-Test"},
        {monitorFrame("NOCALL-9", "WIDE2-2", ":AB1CD-9  :Hello{12", 'T'),
         "14:03:22 TX 1 NOCALL-9>APRS,WIDE2-2 message | :AB1CD-9  :Hello{12"},
        {monitorFrame("EF2GH", "", ">Net open\x7f\x01"),
         "14:03:22 RX 1 EF2GH>APRS status | >Net open<0x7F><0x01>"},
        {monitorFrame("EF2GH", "", "Hello\rthere"),
         "14:03:22 RX 1 EF2GH>APRS other | Hello<0x0D>there"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trafficLine(c.frame, kAt), c.line);
    }
}

TEST(TrafficLine, OnlyHeardAndSentFramesAreLogged) {
    AgwFrame version;
    version.kind = 'R';
    // A frame kind such as 'R' gives no line.
    EXPECT_EQ(trafficLine(version, kAt), std::nullopt);
    AgwFrame bare;
    bare.kind = 'U';
    bare.data = "garbage without any header";
    EXPECT_TRUE(trafficLine(bare, kAt).has_value()); // never fails on what the engine sends
}

TEST(TrafficBuffer, KeepsTheNewestLinesInTwoStepsAViewCanFollow) {
    // Capacity 3: overflow counts the lines beyond 3 across the shown lines and the waiting ones
    // together, and dropOverflow trims the oldest shown lines.
    TrafficBuffer buffer(3);
    buffer.add("a");
    buffer.add("b");
    EXPECT_EQ(buffer.overflow(), 0U);
    EXPECT_EQ(buffer.appendWaiting(), 2U);
    buffer.add("c");
    buffer.add("d");
    // Shown a and b plus waiting c and d make 4, which is one over.
    EXPECT_EQ(buffer.overflow(), 1U);
    buffer.dropOverflow();
    EXPECT_EQ(buffer.lines(), (std::deque<std::string>{"b"}));
    EXPECT_EQ(buffer.appendWaiting(), 2U);
    EXPECT_EQ(buffer.lines(), (std::deque<std::string>{"b", "c", "d"}));

    for (const char* line : {"e", "f", "g", "h", "i"}) { // a flood between two updates
        buffer.add(line);
    }
    // Of the five added, waiting holds only the newest three. With three already shown, overflow
    // is 3, so dropOverflow empties the shown lines.
    EXPECT_EQ(buffer.waiting(), 3U);
    EXPECT_EQ(buffer.overflow(), 3U);
    buffer.dropOverflow();
    EXPECT_EQ(buffer.appendWaiting(), 3U);
    EXPECT_EQ(buffer.lines(), (std::deque<std::string>{"g", "h", "i"}));
    EXPECT_EQ(buffer.appendWaiting(), 0U);
}

} // namespace
} // namespace velmora
