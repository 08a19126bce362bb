// The frames the program sends to the AGW engine, checked byte for byte.
#include "core/link/agw_frame.h"
#include "core/link/agw_requests.h"
#include "core/link/agw_via.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>

namespace velmora {
namespace {

using namespace std::string_literals;

// Runs of NUL bytes, the padding for every fixed-width field of the 36-byte header and of the via
// block.
std::string zeros(std::size_t count) {
    return std::string(count, '\0');
}

// A destination followed by three digipeaters, the address shape the V frame tests rely on.
Settings defaultSettings() {
    Settings settings;
    settings.ownCallsign = "NOCALL-9";
    settings.unprotoAddress = "CQ,RELAY,WIDE,WIDE";
    return settings;
}

TEST(UnprotoFrame, DefaultSettingsSendVFrameThroughThreeDigipeaters) {
    const std::string text = "ABCDEFGHIJKLMNOPQRST";
    // The port takes four bytes, then kind 'V' and three zeros, then own call and destination,
    // each NUL-filled to 10. The length 0x33 = 51 is one count byte, three 10-byte calls and 20
    // text bytes. Four zero bytes follow, then the via block and the text.
    const std::string expected = "\0\0\0\0"s + "V\0\0\0"s + "NOCALL-9\0\0"s +
                                 "CQ\0\0\0\0\0\0\0\0"s + "\x33\0\0\0"s + "\0\0\0\0"s + "\x03"s +
                                 "RELAY\0\0\0\0\0"s + "WIDE\0\0\0\0\0\0"s + "WIDE\0\0\0\0\0\0"s +
                                 text;
    EXPECT_EQ(unprotoFrame(defaultSettings(), text), expected);
}

TEST(UnprotoFrame, AddressWithoutCommaSendsMFrameToThatDestination) {
    Settings settings = defaultSettings();
    settings.unprotoAddress = "APRS";
    // With no comma there is no digipeater, so the frame is kind 'M' with no via block, and its
    // length is just the text: 5 for "Hello".
    const std::string expected = "\0\0\0\0"s + "M\0\0\0"s + "NOCALL-9\0\0"s + "APRS\0\0\0\0\0\0"s +
                                 "\x05\0\0\0"s + "\0\0\0\0"s + "Hello";
    EXPECT_EQ(unprotoFrame(settings, "Hello"), expected);
}

TEST(UnprotoFrame, NewConfigurationSendsToTheProgramsDestinationThroughWide1Wide2) {
    Settings settings = defaultSettings();
    settings.unprotoAddress = kDefaultUnprotoAddress;
    // Length 0x17 = 23: one count byte, two 10-byte calls and two text bytes.
    const std::string expected = "\0\0\0\0"s + "V\0\0\0"s + "NOCALL-9\0\0"s + "APZVLM\0\0\0\0"s +
                                 "\x17\0\0\0"s + "\0\0\0\0"s + "\x02"s + "WIDE1-1\0\0\0"s +
                                 "WIDE2-1\0\0\0"s + "Hi";
    EXPECT_EQ(unprotoFrame(settings, "Hi"), expected);
}

TEST(UnprotoDestination, IsTheFirstCallOrCqWhenThatIsEmpty) {
    // The destination is the text before the first comma; an empty one, as in ",WIDE2-2" or "",
    // falls back to "CQ".
    const std::pair<const char*, const char*> cases[] = {
        {"APZVLM,WIDE1-1,WIDE2-1", "APZVLM"},
        {"CQ,RELAY,WIDE,WIDE", "CQ"},
        {"APRS", "APRS"},
        {",WIDE2-2", "CQ"},
        {"", "CQ"},
    };
    for (const auto& [address, destination] : cases) {
        EXPECT_EQ(unprotoDestination(address), destination) << address;
    }
}

TEST(UnprotoFrame, TrailingCommaGivesOneEmptyDigipeater) {
    Settings settings = defaultSettings();
    settings.unprotoAddress = "CQ,";
    const auto frame = unprotoFrame(settings, "Hi");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->substr(4, 1), "V");
    // Offset 28 holds the data length: 13 = count byte + one empty 10-byte call + "Hi". The data
    // starts at 36, right after the header.
    EXPECT_EQ(frame->substr(28, 4), "\x0d\0\0\0"s);
    EXPECT_EQ(frame->substr(36), "\x01"s + zeros(10) + "Hi");
}

TEST(UnprotoFrame, PortSettingIsTheFirstByte) {
    Settings settings = defaultSettings();
    settings.unprotoPort = 1;
    // Port 1 lands in byte 0 for both M and V frames, with the other three port bytes zero.
    for (const std::string address : {"APRS", "CQ,WIDE2-2"}) {
        settings.unprotoAddress = address;
        const auto frame = unprotoFrame(settings, "x");
        ASSERT_TRUE(frame) << address;
        EXPECT_EQ(frame->substr(0, 4), "\x01\0\0\0"s) << address;
    }
}

TEST(UnprotoFrame, FrameBreakingALimitIsNotBuilt) {
    struct Case {
        const char* what;
        std::string callsign;
        std::string address;
        std::uint16_t port;
        std::size_t textLength;
    };
    // Each case breaks one limit by one: an 11-byte call for a 10-byte field, or 256 data bytes.
    // The V case is 256 because its via block is 11 bytes (count + one call) plus 245 text bytes.
    // Port 256 is the last breach.
    const Case cases[] = {
        {"callsign of 11", "ABCDEFGH-10", "APRS", 0, 1},
        {"digipeater of 11", "NOCALL-9", "CQ,WIDE,ABCDEFGH-10", 0, 1},
        {"M data of 256", "NOCALL-9", "APRS", 0, 256},
        {"V via block and text of 256", "NOCALL-9", "CQ,WIDE", 0, 256 - 11},
        {"port 256", "NOCALL-9", "APRS", 256, 1},
    };
    for (const Case& c : cases) {
        Settings settings = defaultSettings();
        settings.ownCallsign = c.callsign;
        settings.unprotoAddress = c.address;
        settings.unprotoPort = c.port;
        EXPECT_FALSE(unprotoFrame(settings, std::string(c.textLength, 'x'))) << c.what;
    }
}

// The edges just inside the limits: a 10-byte call, port 255, and 11 + 244 = 255 data bytes. The
// frame is therefore header + 255, and byte 28, the low length byte, reads 255.
TEST(UnprotoFrame, LargestFramesWithinTheLimitsAreBuilt) {
    Settings settings = defaultSettings();
    settings.ownCallsign = "ABCDEFGH-1";
    settings.unprotoPort = 255;
    settings.unprotoAddress = "CQ,ABCDEFGH-2";
    const auto frame = unprotoFrame(settings, std::string(255 - 11, 'x'));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size(), kAgwHeaderSize + 255);
    EXPECT_EQ(static_cast<unsigned char>((*frame)[0]), 255);
    EXPECT_EQ(static_cast<unsigned char>((*frame)[28]), 255);
}

TEST(AgwTcpPort, WholeNumbersFromOneTo65535) {
    // Surrounding spaces are accepted, but signs, letters, an empty string, 0 and anything over
    // 65535 give no port.
    const std::pair<std::string, std::optional<std::uint16_t>> cases[] = {
        {"8000", 8000},       {" 8001 ", 8001},        {"1", 1},           {"65535", 65535},
        {"0", std::nullopt},  {"65536", std::nullopt}, {"", std::nullopt}, {"80a", std::nullopt},
        {"-1", std::nullopt}, {"+80", std::nullopt},
    };
    for (const auto& [text, port] : cases) {
        EXPECT_EQ(agwTcpPort(text), port) << text;
    }
}

// "k" (raw frames on) follows the three requests of old, for the true heard path.
TEST(ConnectRequests, AreFourBareHeadersRGmk) {
    // Each request is a bare 36-byte header: port in byte 0, the kind letter at byte 4, zeros
    // elsewhere, in the order R, G, m, k. Port 256 gives no requests at all.
    for (const unsigned port : {0u, 1u}) {
        const auto frames = connectRequests(port);
        ASSERT_EQ(frames.size(), 4u);
        const std::string kinds = "RGmk";
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(frames[i], static_cast<char>(port) + zeros(3) + kinds[i] + zeros(31));
        }
    }
    EXPECT_TRUE(connectRequests(256).empty());
}

TEST(BuildViaList, CallsAreFilledToTenAndCounted) {
    struct Case {
        std::string list;
        std::string expected;
    };
    // Every call is NUL-filled to 10 after a count byte. An empty list still gives one empty call,
    // and empty entries between commas stay as empty calls. Spaces are kept as written, and a call
    // of exactly 10 bytes takes no padding.
    const Case cases[] = {
        {"RELAY,WIDE", "\x02"s + "RELAY" + zeros(5) + "WIDE" + zeros(6)},
        {"", "\x01"s + zeros(10)},
        {"A,,B", "\x03"s + "A" + zeros(9) + zeros(10) + "B" + zeros(9)},
        {" WIDE ", "\x01"s + " WIDE " + zeros(4)},
        {"ABCDEFGH-1", "\x01"s + "ABCDEFGH-1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(buildViaList(c.list), c.expected) << c.list;
    }
}

TEST(BuildViaList, RefusesWhatTheBlockCannotCarry) {
    // An 11-byte call does not fit its 10-byte slot and is refused.
    EXPECT_FALSE(buildViaList("WIDE,ABCDEFGH-10"));
    // many ends up holding 256 calls: "A" plus 255 ",A". substr(2) drops the leading "A," to leave
    // 255, the most the count byte allows.
    std::string many = "A";
    for (int i = 1; i < 256; ++i) {
        many += ",A";
    }
    EXPECT_TRUE(buildViaList(many.substr(2))); // 255 calls
    EXPECT_FALSE(buildViaList(many));          // 256 calls
}

} // namespace
} // namespace velmora
