// A KISS TNC on a serial port, played on a pseudo-terminal: frames heard and sent both ways in
// KISS framing, and the device unplugged and plugged back in.
#include "core/link/ax25_frame.h"
#include "core/link/kiss_stream.h"
#include "gui/link/engine_link.h"
#include "pty_pair.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

// A UI frame from AB1CD-9 over a path with a used digipeater, wrapped as a KISS data frame on port
// 0.
std::string heardFrame(const std::string& info) {
    return writeKissDataFrame(0,
                              *writeAx25UiFrame("AB1CD-9", "APRS", {"N0DIG-3*", "WIDE2-1"}, info));
}

class SerialKissLinkTest : public ::testing::Test {
protected:
    SerialKissLinkTest() {
        settings.ownCallsign = "NOCALL-9";
        settings.unprotoAddress = "APZVLM,WIDE1-1";
        settings.engineKind = EngineKind::KissSerial;
        settings.kissDevice = deviceLink.string();
        settings.kissBaud = 9600;
        // The link must point at the slave before connectAgw opens the device.
        tnc->linkAs(deviceLink);
        QObject::connect(&link, &EngineLink::frameReceived,
                         [this](const AgwFrame& frame) { frames.push_back(frame); });
    }
    bool connected() {
        return QTest::qWaitFor([&] { return link.linkStatus().state == LinkState::Connected; },
                               20000);
    }
    bool heard(std::size_t count) {
        return QTest::qWaitFor([&] { return frames.size() >= count; }, 20000);
    }

    testing::TempDir dir;
    std::filesystem::path deviceLink = dir.path() / "tnc0";
    std::unique_ptr<testing::PtyPair> tnc = std::make_unique<testing::PtyPair>();
    Settings settings;
    testing::ScriptedPrompt prompt;
    testing::FakeClock clock;
    // Declared after settings, clock and prompt, so it is built after them and destroyed before
    // them.
    EngineLink link{settings, clock, prompt};
    std::vector<AgwFrame> frames;
};

TEST_F(SerialKissLinkTest, FramesHeardComeOutAsATcpKissEnginesWould) {
    link.connectAgw();
    ASSERT_TRUE(connected());
    EXPECT_EQ(link.indicatorText().toStdString(),
              "KISS_SERIAL " + settings.kissDevice + ": connected");
    // Two frames in one write, then one split across two.
    const std::string third = heardFrame(">third");
    // Two whole frames plus the first 9 bytes of the third; the rest comes in the next write, so
    // the reader must join the pieces.
    tnc->write(heardFrame(">first") + heardFrame(">second") + third.substr(0, 9));
    tnc->write(third.substr(9));
    // Six frames for three packets: each heard packet gives a 'K' frame and then a 'U' frame.
    ASSERT_TRUE(heard(6));
    const std::vector<char> kinds{frames[0].kind, frames[1].kind, frames[4].kind, frames[5].kind};
    EXPECT_EQ(kinds, (std::vector<char>{'K', 'U', 'K', 'U'}));
    EXPECT_EQ(frames[0].callFrom, "AB1CD-9");
    EXPECT_NE(frames[5].data.find(">third"), std::string::npos);
}

TEST_F(SerialKissLinkTest, FramesSentGoOutInKissFramingAndAreReported) {
    link.connectAgw();
    ASSERT_TRUE(connected());
    ASSERT_TRUE(link.SendAGW(">on the air"));
    KissStreamReader reader;
    std::optional<KissFrame> kiss;
    std::size_t taken = 0;
    // received returns every byte written so far. taken counts how many bytes the reader already
    // has, so only new bytes are appended. Asking for taken + 1 makes each pass wait for at least
    // one new byte.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const std::string written = tnc->received(taken + 1);
        reader.append(std::string_view(written).substr(taken));
        taken = written.size();
        kiss = reader.next();
        return kiss.has_value();
    }));
    EXPECT_EQ(kiss->port, 0);
    EXPECT_EQ(kiss->command, 0);
    const auto frame = parseAx25Frame(kiss->data);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->source.call, "NOCALL-9");
    EXPECT_EQ(frame->info, ">on the air");
    ASSERT_TRUE(heard(1));
    // The frame that was sent comes back as a 'T' frame.
    EXPECT_EQ(frames[0].kind, 'T');
}

TEST_F(SerialKissLinkTest, AnUnpluggedTncIsFoundAgainWhenItComesBack) {
    link.connectAgw();
    ASSERT_TRUE(connected());
    tnc->write(heardFrame(">before"));
    // Two frames for the one packet.
    ASSERT_TRUE(heard(2));

    tnc->close(); // unplugged
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return link.linkStatus().state == LinkState::WaitingToRetry; }, 20000));
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(prompt.notices, (std::vector<std::string>{kKissLostText}));
    EXPECT_FALSE(link.SendAGW(">while gone"));

    tnc = std::make_unique<testing::PtyPair>(); // plugged back in, as the same device link
    tnc->linkAs(deviceLink);
    ASSERT_TRUE(connected());
    // The retry counts as one reconnection.
    EXPECT_EQ(link.linkStatus().reconnections, 1);
    tnc->write(heardFrame(">after"));
    ASSERT_TRUE(heard(4));
    // Frames 2 and 3 are the 'K' and 'U' pair for ">after".
    EXPECT_NE(frames[3].data.find(">after"), std::string::npos);
}

TEST_F(SerialKissLinkTest, ADeviceThatIsNotThereIsAFailedAttemptTriedAgain) {
    // Neither the device nor the link exists, so the first attempt fails instead of being lost
    // later.
    tnc->close();
    std::filesystem::remove(deviceLink);
    link.connectAgw();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return link.linkStatus().state == LinkState::WaitingToRetry; }, 20000));
    EXPECT_EQ(prompt.notices, (std::vector<std::string>{kKissFailedText}));
    tnc = std::make_unique<testing::PtyPair>();
    tnc->linkAs(deviceLink);
    EXPECT_TRUE(connected());
}

} // namespace
} // namespace velmora
