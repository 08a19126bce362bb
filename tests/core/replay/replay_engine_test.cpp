// The replay engine's answers, byte for byte as an AGW client reads them.
#include "core/link/agw_frame.h"
#include "core/link/agw_stream.h"
#include "core/replay/ax25_frame.h"
#include "core/replay/replay_engine.h"

#include <gtest/gtest.h>
#include <vector>

namespace velmora {
namespace {

using namespace std::string_literals;

// A clock fixed at 20:51:59, so the time stamp in monitor texts can be compared byte for byte.
class FixedClock : public Clock {
public:
    LocalDateTime now() const override { return {2026, 12, 13, 20, 51, 59}; }
};

// Builds a whole AGW frame on port 0; kind is the one-letter frame type, and the other fields
// default to empty.
std::string request(char kind, const std::string& from = "", const std::string& to = "",
                    const std::string& data = "") {
    return *writeAgwFrame(0, kind, from, to, data);
}

std::vector<AgwFrame> framesOf(const std::string& bytes) {
    AgwStreamReader reader;
    reader.append(bytes);
    std::vector<AgwFrame> frames;
    for (auto result = reader.next(); result.status == AgwParseStatus::Complete;
         result = reader.next()) {
        frames.push_back(result.frame);
    }
    // Nothing may be left over, so every reply must end on a frame boundary.
    EXPECT_EQ(reader.buffered(), 0u);
    return frames;
}

class ReplayEngineTest : public ::testing::Test {
protected:
    FixedClock clock;
    ReplayEngine engine{clock};
};

TEST_F(ReplayEngineTest, AnswersVersionAndPortsAndMonitorsOnlyWhenToggledOn) {
    const auto id = *engine.connect();
    // Heard before monitoring is on, so no monitor frame may come of it.
    engine.hear("AB1CD-9>APRS:>not monitoring yet");
    // Three requests in one buffer are each answered, in order.
    ASSERT_TRUE(engine.receive(id, request('R') + request('G') + request('m')));
    engine.hear("AB1CD-9>APRS,N0DIG-3*,WIDE2-1:!5130.12N/00007.45W-Test");
    // A second 'm' turns monitoring off again, so the packet heard next is not reported either.
    ASSERT_TRUE(engine.receive(id, request('m')));
    engine.hear("AB1CD-9>APRS:>monitoring off again");

    const auto frames = framesOf(engine.takeOutput(id));
    // The answer to R, the answer to G, and one monitor frame for the only packet heard while
    // monitoring was on.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].kind, 'R');
    EXPECT_EQ(frames[0].data, "\1\0\0\0\6\0\0\0"s);
    EXPECT_EQ(frames[1].kind, 'G');
    EXPECT_EQ(frames[1].data, "1;Port1 Velmora replay;\0"s);
    EXPECT_EQ(frames[2].kind, 'U');
    EXPECT_EQ(frames[2].port, 0);
    EXPECT_EQ(frames[2].callFrom, "AB1CD-9");
    EXPECT_EQ(frames[2].callTo, "APRS");
    // Len counts the info field after the colon: "!5130.12N/00007.45W-Test" is 1 + 8 + 1 + 9 + 1 +
    // 4 = 24 characters.
    EXPECT_EQ(frames[2].data, " 1:Fm AB1CD-9 To APRS Via N0DIG-3*,WIDE2-1 <UI pid=F0 Len=24 PF=0 "
                              ">[20:51:59]\r!5130.12N/00007.45W-Test\r\0"s);
}

TEST_F(ReplayEngineTest, RawFramesComeBeforeTheirMonitorFrame) {
    const auto id = *engine.connect();
    // 'k' turns raw frames on alongside the monitor frames.
    ASSERT_TRUE(engine.receive(id, request('m') + request('k')));
    engine.hear("AB1CD-9>APRS,N0DIG-3*,WIDE2-1:!");
    const auto frames = framesOf(engine.takeOutput(id));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].kind, 'K');
    EXPECT_EQ(frames[1].kind, 'U');
    const std::string& ax25 = frames[0].data;
    // A leading byte, four 7-byte addresses (destination, source and the two digipeaters), two
    // bytes before the info, and the single info character '!'.
    ASSERT_EQ(ax25.size(), 1u + 4 * 7 + 2 + 1);
    EXPECT_EQ(ax25[0], '\0');
    EXPECT_EQ(ax25.substr(1, 6), "\x82\xA0\xA4\xA6\x40\x40"s); // "APRS  "
    EXPECT_EQ(static_cast<unsigned char>(ax25[7]), 0xE0);
    EXPECT_EQ(static_cast<unsigned char>(ax25[14]), 0x72); // source SSID 9
    EXPECT_EQ(static_cast<unsigned char>(ax25[21]), 0xE6); // N0DIG-3, repeated
    EXPECT_EQ(static_cast<unsigned char>(ax25[28]), 0x63); // WIDE2-1, last
    EXPECT_EQ(ax25.substr(29), "\x03\xF0!");
    // A call of eleven characters and an SSID of 16 both yield no frame.
    EXPECT_FALSE(ax25FromTnc2("TOOLONGCALL>APRS:x"));
    EXPECT_FALSE(ax25FromTnc2("A>B,C-16:x"));
}

TEST_F(ReplayEngineTest, ASentFrameIsReportedToTheSenderAndHeardByTheOthers) {
    const auto sender = *engine.connect();
    const auto listener = *engine.connect();
    const auto deaf = *engine.connect(); // monitoring never turned on
    ASSERT_TRUE(engine.receive(sender, request('m')));
    ASSERT_TRUE(engine.receive(listener, request('m')));
    // A via block: a count byte, then one 10-byte field per call padded with NULs; RELAY takes 5 +
    // 5 bytes and WIDE2-2 takes 7 + 3.
    const std::string via = "\2RELAY\0\0\0\0\0WIDE2-2\0\0\0"s;
    // The data after the via block is ":X <tag>", 8 bytes, which is the Len in the text below.
    ASSERT_TRUE(engine.receive(sender, request('V', "NOCALL-9", "CQ", via + ":X <tag>")));
    // Frames the engine does not send: a lower-case call, a call too long, a via block cut short,
    // another port.
    ASSERT_TRUE(engine.receive(sender, request('M', "nocall", "CQ", "x")));
    ASSERT_TRUE(engine.receive(sender, request('M', "NOCALL-99", "CQ", "x")));
    // The count byte promises three vias, but fewer than ten bytes follow.
    ASSERT_TRUE(engine.receive(sender, request('V', "NOCALL", "CQ", "\3RELAY")));
    ASSERT_TRUE(engine.receive(sender, *writeAgwFrame(1, 'M', "NOCALL", "CQ", "x")));

    // Only the one good frame is reported back; the four refused ones produce no frame at all.
    const auto reported = framesOf(engine.takeOutput(sender));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].kind, 'T');
    const std::string text = " 1:Fm NOCALL-9 To CQ Via RELAY,WIDE2-2 <UI pid=F0 Len=8 PF=0 "
                             ">[20:51:59]\r:X <tag>\r\0"s;
    EXPECT_EQ(reported[0].data, text);
    const auto heard = framesOf(engine.takeOutput(listener));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, 'U');
    // The listener hears the same text as the sender's report, as a U frame instead of a T.
    EXPECT_EQ(heard[0].data, text);
    EXPECT_TRUE(engine.takeOutput(deaf).empty());
}

TEST_F(ReplayEngineTest, ServesEightClientsAndDropsOneSendingAFrameTooLong) {
    std::vector<ReplayClientId> ids;
    for (std::size_t i = 0; i < kReplayMaxClients; ++i) {
        ids.push_back(*engine.connect());
    }
    // One client past the limit is refused.
    EXPECT_FALSE(engine.connect());

    std::string tooLong = request('M', "NOCALL", "CQ");
    // Bytes 28 and 29 of the header hold the data length, low byte first, so 0x53 then 0x08
    // announce the length in the comment.
    tooLong[28] = '\x53'; // 0x0853 = 2131 bytes announced
    tooLong[29] = '\x08';
    // receive() returns false for the oversized length; disconnecting is left to the caller.
    EXPECT_FALSE(engine.receive(ids[0], tooLong));
    engine.disconnect(ids[0]);
    EXPECT_EQ(engine.clientCount(), kReplayMaxClients - 1);
    // The freed slot takes a new client.
    EXPECT_TRUE(engine.connect());

    // A frame split anywhere is answered once it is whole.
    const std::string version = request('R');
    // Twenty bytes are less than a whole frame, so nothing is answered yet.
    ASSERT_TRUE(engine.receive(ids[1], version.substr(0, 20)));
    EXPECT_TRUE(engine.takeOutput(ids[1]).empty());
    ASSERT_TRUE(engine.receive(ids[1], version.substr(20)));
    EXPECT_EQ(framesOf(engine.takeOutput(ids[1])).size(), 1u);
}

} // namespace
} // namespace velmora
