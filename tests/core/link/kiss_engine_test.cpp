// A KISS engine read as the AGW frames reception expects, and unproto frames written for it.
#include "core/link/agw_requests.h"
#include "core/link/ax25_frame.h"
#include "core/link/kiss_engine.h"
#include "core/link/raw_pairing.h"
#include "support/fakes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

using namespace std::string_literals;

std::string uiFrame(const std::string& source, const std::vector<std::string>& path,
                    const std::string& info) {
    // .value() throws if the writer refuses, which fails the test.
    return writeAx25UiFrame(source, "APRS", path, info).value();
}

std::vector<AgwFrame> readAll(KissEngineReader& reader) {
    std::vector<AgwFrame> frames;
    // Drains the reader until next() has nothing more.
    while (auto frame = reader.next()) {
        frames.push_back(*frame);
    }
    return frames;
}

TEST(KissEngine, EachUiFrameGivesItsRawFrameThenItsMonitorTextWhereverTheStreamIsSplit) {
    const std::string digipeated =
        uiFrame("AB1CD-9", {"N0DIG-3*", "WIDE2*"}, "!5130.12N/00007.45W-");
    const std::string direct = uiFrame("EF2GH", {"WIDE1-1", "WIDE2-1"}, ">Net \xC0 open");
    std::string notUi = digipeated;
    // Byte 28 is the control byte after four 7-byte addresses. Zeroing it makes a frame that is
    // not UI, which the reader must skip, like the TX delay command after it.
    notUi[2 * 7 + 2 * 7] = '\x00'; // an I frame: control byte with bit 0 clear
    const std::string stream = writeKissDataFrame(0, digipeated) + writeKissDataFrame(0, notUi) +
                               "\xC0\x01\x20\xC0"s + // TX delay: a command, not data
                               writeKissDataFrame(2, direct);
    testing::FakeClock clock;
    // Every split point from 0 to the full length is tried, including empty halves, so a frame cut
    // at any byte must still come out whole.
    for (std::size_t split = 0; split <= stream.size(); ++split) {
        KissEngineReader reader(clock);
        std::vector<AgwFrame> frames;
        reader.append(std::string_view(stream).substr(0, split));
        frames = readAll(reader);
        reader.append(std::string_view(stream).substr(split));
        for (AgwFrame& frame : readAll(reader)) {
            frames.push_back(std::move(frame));
        }
        // Four frames come out: raw and monitor for the digipeated frame, then raw and monitor for
        // the frame on port 2. The frame that is not UI and the command give nothing.
        ASSERT_EQ(frames.size(), 4u) << "split at " << split;
        EXPECT_EQ(frames[0].kind, 'K');
        EXPECT_EQ(frames[0].data, "\x00"s + digipeated);
        EXPECT_EQ(frames[1].kind, 'U');
        EXPECT_EQ(frames[1].callFrom, "AB1CD-9");
        EXPECT_EQ(frames[1].callTo, "APRS");
        // The via list drops the repeated marks, Len is the 20 information bytes, and the text
        // ends with a NUL. The time shown comes from the clock given to the reader.
        EXPECT_EQ(frames[1].data, " 1:Fm AB1CD-9 To APRS Via N0DIG-3,WIDE2 <UI pid=F0 Len=20 PF=0 "
                                  ">[14:03:22]\r!5130.12N/00007.45W-\r\0"s);
        // The monitor text numbers ports from 1, so port 2 appears as " 3".
        EXPECT_EQ(frames[3].port, 2);
        EXPECT_EQ(frames[3].data.substr(0, 14), " 3:Fm EF2GH To");
        // A raw frame starts with its KISS command byte, port 2 in the high nibble giving 0x20.
        EXPECT_EQ(frames[2].data, "\x20"s + direct);
    }
}

// Reception pairs the two frames and learns the path as it was really heard.
TEST(KissEngine, ReceptionLearnsTheTrueHeardPath) {
    // Each case maps the written path to the heard path. Only the last marked hop keeps its '*',
    // and unused hops keep their SSID.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"WIDE1-1", "WIDE2-1"}, "WIDE1-1,WIDE2-1"},
        {{"N0DIG-3*", "WIDE2*"}, "N0DIG-3,WIDE2*"},
        {{"N0DIG-3*", "WIDE2-1"}, "N0DIG-3*,WIDE2-1"},
        {{}, ""},
    };
    testing::FakeClock clock;
    for (const auto& [path, heard] : cases) {
        KissEngineReader reader(clock);
        // One frame per reader, so exactly one raw frame and one monitor frame come out.
        reader.append(writeKissDataFrame(0, uiFrame("AB1CD", path, ":x")));
        const std::vector<AgwFrame> frames = readAll(reader);
        ASSERT_EQ(frames.size(), 2u);
        RawFramePairing pairing;
        pairing.addRaw(frames[0]);
        EXPECT_EQ(pairing.takeHeardPath(frames[1]), heard);
    }
}

// An AGW "M" or "V" frame as the engine puts it on air, in TNC2 form.
std::string agwFrameAsTnc2(const std::string& frame) {
    // An address field is 10 bytes padded with NULs. If no NUL is found, find gives npos and all
    // 10 bytes are kept.
    const auto field = [&](std::size_t at) {
        const std::string call = frame.substr(at, 10);
        return call.substr(0, call.find('\0'));
    };
    std::string tnc2 = field(8) + '>' + field(18);
    std::size_t at = kAgwHeaderSize;
    // Byte 4 is the frame kind. Only a 'V' frame has a digipeater count after the header, followed
    // by that many 10-byte calls; an 'M' frame has its information right after the header.
    if (frame[4] == 'V') {
        const auto count = static_cast<unsigned char>(frame[at++]);
        for (unsigned i = 0; i < count; ++i, at += 10) {
            tnc2 += ',' + field(at);
        }
    }
    return tnc2 + ':' + frame.substr(at);
}

TEST(KissEngine, BothEnginesSendToTheAddresssDestinationThroughItsPath) {
    // The first entry of the unproto address is the destination and the rest is the path. An empty
    // first entry, as in ",WIDE2-2", falls back to CQ. The KISS and AGW engines must put the same
    // TNC2 line on air.
    const std::pair<const char*, const char*> cases[] = {
        {"APZVLM,WIDE1-1,WIDE2-1", "NOCALL-9>APZVLM,WIDE1-1,WIDE2-1:x"},
        {"CQ,RELAY,WIDE,WIDE", "NOCALL-9>CQ,RELAY,WIDE,WIDE:x"},
        {"APRS", "NOCALL-9>APRS:x"},
        {",WIDE2-2", "NOCALL-9>CQ,WIDE2-2:x"},
    };
    testing::FakeClock clock;
    Settings settings;
    settings.ownCallsign = "NOCALL-9";
    for (const auto& [address, onAir] : cases) {
        settings.unprotoAddress = address;
        const auto kiss = kissUnprotoFrame(settings, "x", clock);
        ASSERT_TRUE(kiss) << address;
        KissStreamReader reader;
        reader.append(kiss->bytes);
        EXPECT_EQ(ax25ToTnc2(parseAx25Frame(reader.next()->data).value()), onAir) << address;
        const auto agw = unprotoFrame(settings, "x");
        ASSERT_TRUE(agw) << address;
        EXPECT_EQ(agwFrameAsTnc2(*agw), onAir) << address;
    }
}

TEST(KissEngine, UnprotoFramesGoFromTheOwnCallToCqThroughTheUnprotoPath) {
    testing::FakeClock clock;
    Settings settings;
    settings.ownCallsign = "NOCALL-9";
    settings.unprotoAddress = "CQ,WIDE1-1,WIDE2-2";
    settings.unprotoPort = 3;
    // An information field starting with ':' follows the path's own ':', giving "::" in TNC2 form.
    const auto sent = kissUnprotoFrame(settings, ":AB1CD    :ack12", clock);
    ASSERT_TRUE(sent);
    KissStreamReader reader;
    reader.append(sent->bytes);
    const auto kiss = reader.next();
    ASSERT_TRUE(kiss);
    EXPECT_EQ(kiss->port, 3);
    EXPECT_EQ(ax25ToTnc2(parseAx25Frame(kiss->data).value()),
              "NOCALL-9>CQ,WIDE1-1,WIDE2-2::AB1CD    :ack12");
    // The report is a 'T' frame with the sent frame's monitor text, which shows port 3 as " 4".
    EXPECT_EQ(sent->report.kind, 'T');
    EXPECT_EQ(sent->report.port, 3);
    EXPECT_EQ(sent->report.data.substr(0, 40), " 4:Fm NOCALL-9 To CQ Via WIDE1-1,WIDE2-2");

    settings.unprotoAddress = "CQ";
    settings.unprotoPort = 11;
    // Port 11 appears as "12", and two digits fill the field with no leading space.
    EXPECT_EQ(kissUnprotoFrame(settings, "x", clock)->report.data.substr(0, 26),
              "12:Fm NOCALL-9 To CQ <UI p");
    settings.unprotoPort = 16;
    EXPECT_FALSE(kissUnprotoFrame(settings, "x", clock)); // a KISS TNC has 16 ports
    settings.unprotoPort = 0;
    settings.unprotoAddress = "CQ,TOOLONGCALL";
    // A path call over six characters makes the whole frame refused.
    EXPECT_FALSE(kissUnprotoFrame(settings, "x", clock));
}

} // namespace
} // namespace velmora
