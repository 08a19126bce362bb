// The program's link against a real Direwolf: requests answered, packets heard whole and in
// order, an unproto frame sent through digipeaters, reported back as sent and found on air, a
// lost engine.
#include "core/link/agw_ports.h"
#include "direwolf_harness.h"
#include "frame_recorder.h"
#include "gui/link/engine_link.h"
#include "monitoring_probe.h"
#include "support/fakes.h"

#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

// One bound for every wait on the engine in these tests: login answers, heard frames,
// transmissions and lost or restored connections.
constexpr int kLinkWaitMs = 15000;

// Makes raw frame bytes printable for failure output. Carriage returns become \r, other control
// and non-ASCII bytes become \x and two hex digits (a NUL becomes \x00), and all other bytes stay
// as they are.
std::string escaped(const std::string& bytes) {
    std::string out;
    for (const unsigned char c : bytes) {
        if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c >= 0x7f) {
            // Eight bytes hold the four characters of an escape plus the terminator, with room to
            // spare.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

class EngineLinkWithDirewolf : public ::testing::Test {
protected:
    // The engine member is declared first, so it is constructed, and its ports are open, before
    // settings take its AGW port and the link is built from them.
    EngineLinkWithDirewolf() {
        settings.ownCallsign = "NOCALL-9";
        // The first entry is the destination and the rest are the digipeater path, as the
        // monitored header "To CQ Via RELAY,WIDE,WIDE" shows below.
        settings.unprotoAddress = "CQ,RELAY,WIDE,WIDE";
        settings.agwPort = std::to_string(engine.agwPort());
        // Every received frame is recorded so that tests can wait on and filter frames by their
        // kind letter.
        QObject::connect(&link, &EngineLink::frameReceived,
                         [this](const AgwFrame& frame) { frames.record(frame); });
    }

    // Connected, and the engine has answered the version request, so it is reading this
    // client's commands.
    void connectAndWaitForEngine() {
        link.connectAgw();
        // An 'R' frame is the engine's answer to the version request.
        ASSERT_TRUE(frames.waitFor('R', 1)) << engine.log();
    }

    e2e::DirewolfEngine engine;
    Settings settings;
    testing::ScriptedPrompt prompt;
    SystemClock clock;
    EngineLink link{settings, clock, prompt};
    e2e::FrameRecorder frames{kLinkWaitMs};
};

TEST_F(EngineLinkWithDirewolf, AnswersVersionAndPortRequests) {
    connectAndWaitForEngine();
    // The 'G' frame answers the port request. Its data starts with the port count and a semicolon.
    ASSERT_TRUE(frames.waitFor('G', 1)) << engine.log();
    const AgwFrame version = frames.ofKind('R')[0];
    EXPECT_EQ(version.data.size(), 8u); // major and minor, 32 bits each
    EXPECT_EQ(frames.ofKind('G')[0].data.substr(0, 2), "1;");
    // Direwolf lists five more channels as "PortN INVALID CHANNEL", and answers the version
    // request with AGWPE's numbers rather than its own.
    EXPECT_EQ(agwPortsText(frames.ofKind('G')[0].data),
              "AGW System radio port 1: first soundcard mono");
    EXPECT_EQ(link.indicatorText().toStdString(),
              "AGW 127.0.0.1:" + settings.agwPort + ": connected");
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(EngineLinkWithDirewolf, UnprotoFrameGoesOnAirThroughDigipeatersAndIsReportedAsSent) {
    connectAndWaitForEngine();
    const std::string text = "Velmora end-to-end 42";
    ASSERT_TRUE(link.SendAGW(text));
    // The engine reports its own transmission as a monitored 'T' frame. Its text header carries
    // source, destination, via path and Len=21, the length of the 21-character text.
    ASSERT_TRUE(frames.waitFor('T', 1)) << engine.log();
    const AgwFrame sent = frames.ofKind('T')[0];
    std::printf("T frame: port=%d callFrom=\"%s\" callTo=\"%s\" data=\"%s\"\n", sent.port,
                sent.callFrom.c_str(), sent.callTo.c_str(), escaped(sent.data).c_str());
    EXPECT_EQ(sent.callFrom, "NOCALL-9");
    EXPECT_EQ(sent.callTo, "CQ");
    EXPECT_EQ(sent.data.rfind(" 1:Fm NOCALL-9 To CQ Via RELAY,WIDE,WIDE <UI pid=F0 Len=21 ", 0), 0u)
        << escaped(sent.data);
    EXPECT_EQ(e2e::monitoredInfo(sent.data), text);

    const std::string onAir = "NOCALL-9>CQ,RELAY,WIDE,WIDE:" + text;
    // Decoding the recorded transmitter audio must give exactly one packet in TNC2 form, with the
    // whole digipeater path.
    const std::vector<std::string> transmitted =
        e2e::waitForSome([&] { return engine.transmitted(); }, kLinkWaitMs);
    EXPECT_EQ(transmitted, std::vector<std::string>{onAir});
}

TEST_F(EngineLinkWithDirewolf, EveryHeardPacketArrivesWholeOnceInOrder) {
    connectAndWaitForEngine();
    std::vector<std::string> infos;
    std::vector<std::string> packets;
    // Sixty packets with SSIDs cycling 1 to 15 and latitudes 5130.10 to 5130.69, so each info text
    // is distinct and any loss, repeat or reordering shows.
    for (int i = 0; i < 60; ++i) {
        infos.push_back("!5130." + std::to_string(10 + i) + "N/00007.45W-Packet " +
                        std::to_string(i));
        packets.push_back("AB1CD-" + std::to_string(i % 15 + 1) +
                          ">APRS,WIDE1-1,WIDE2-1:" + infos.back());
    }
    engine.play(packets);
    // On a short count, the failure output gives how many 'U' frames arrived before the wait ran
    // out.
    ASSERT_TRUE(frames.waitFor('U', packets.size())) << frames.ofKind('U').size() << " heard\n"
                                                     << engine.log();
    // Nothing more comes: whatever the engine reports before a later probe has arrived.
    ASSERT_TRUE(e2e::playProbeUntilHeard(engine, frames, kLinkWaitMs)) << engine.log();
    const auto heard = frames.ofKind('U');
    ASSERT_EQ(heard.size(), packets.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].callFrom, "AB1CD-" + std::to_string(i % 15 + 1));
        EXPECT_EQ(heard[i].callTo, "APRS");
        EXPECT_EQ(e2e::monitoredInfo(heard[i].data), infos[i]) << escaped(heard[i].data);
        EXPECT_EQ(heard[i].data.back(), '\0'); // the engine's length counts a closing NUL
    }
}

TEST_F(EngineLinkWithDirewolf, EngineEndingIsNoticedAsALostConnection) {
    connectAndWaitForEngine();
    engine.stop();
    // A stopped engine must produce a single lost-connection notice, no modal message, and a
    // closed link.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompt.notices.empty(); }, kLinkWaitMs));
    EXPECT_EQ(prompt.notices, std::vector<std::string>{"Warning: Connection to AGW System losted"});
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_FALSE(link.isOpen());
}

// A restarted engine is found again by the link's own retries, and heard traffic flows again.
TEST_F(EngineLinkWithDirewolf, RestartedEngineIsReconnectedWithinFiveSecondsWithoutAClick) {
    connectAndWaitForEngine();
    // Waiting for the Connected state first makes the later reconnection a real change from lost
    // back to connected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.linkStatus().state == LinkState::Connected; },
                                kLinkWaitMs));
    engine.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link.isOpen(); }, kLinkWaitMs));
    engine.restart();
    // restart returns only once the engine's ports accept, so the timer measures only how long the
    // link's own retries take.
    QElapsedTimer sinceAccepting;
    sinceAccepting.start();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return link.linkStatus().state == LinkState::Connected; }, 5000))
        << engine.log();
    EXPECT_LE(sinceAccepting.elapsed(), 5000);
    ASSERT_TRUE(e2e::playProbeUntilHeard(engine, frames, kLinkWaitMs)) << engine.log();
    engine.play({"AB1CD-9>APRS,WIDE1-1:!5130.12N/00007.45W-Back"});
    ASSERT_TRUE(frames.waitFor('U', 1)) << engine.log();
    EXPECT_EQ(e2e::monitoredInfo(frames.ofKind('U')[0].data), "!5130.12N/00007.45W-Back");
    // The single notice is the one for the loss, so reconnecting adds none.
    EXPECT_EQ(prompt.notices.size(), 1u);
    EXPECT_TRUE(prompt.messages.empty());
}

} // namespace
} // namespace velmora
