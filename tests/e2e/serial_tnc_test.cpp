// The program on Direwolf's KISS pseudo-terminal, as on a serial KISS TNC: a packet played to
// the engine is heard and recorded, and an ack sent through the device is heard on air.
#include "direwolf_harness.h"
#include "monitoring_probe.h"
#include "station_under_test.h"

#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

using e2e::StationUnderTest;
// The station's own wait bounds every wait in this test, from the engine's replies to what
// Direwolf reports it sent.
constexpr int kWaitMs = StationUnderTest::kWaitMs;

// The device Direwolf names in its log.
std::string pseudoTerminalOf(const e2e::DirewolfEngine& engine) {
    // The log is read once, at the call, so the engine must already have written its announcement
    // by then.
    const std::string log = engine.log();
    const std::string said = "Virtual KISS TNC is available on ";
    const std::size_t at = log.find(said);
    // With no announcement the device is the empty string, which the test below refuses before
    // building a station.
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t start = at + said.size();
    // The device runs to the first CR or LF after the phrase; with neither, npos minus start still
    // takes the rest. For a log holding "...available on /dev/pts/5\n" the result is "/dev/pts/5".
    return log.substr(start, log.find_first_of("\r\n", start) - start);
}

// AGW port 0 is passed because a serial KISS station takes its device from the settings instead.
struct SerialTncStation : StationUnderTest {
    explicit SerialTncStation(const std::string& device)
        : StationUnderTest("NOCALL-9", 0, EngineKind::KissSerial) {
        // The device is set before connectAgw is called, so the first connection already has it.
        settings.kissDevice = device;
        link.connectAgw();
    }
    // Runs the event loop until the link reports Connected, giving up after kWaitMs.
    bool connected() {
        return QTest::qWaitFor([&] { return link.linkStatus().state == LinkState::Connected; },
                               kWaitMs);
    }
};

TEST(SerialTncWithDirewolf, HearsAPacketAndSendsAnAckThroughThePseudoTerminal) {
    e2e::EngineOptions options;
    options.kissPseudoTerminal = true;
    e2e::DirewolfEngine engine(options);
    const std::string device = pseudoTerminalOf(engine);
    ASSERT_FALSE(device.empty()) << engine.log();
    SerialTncStation station(device);
    ASSERT_TRUE(station.connected()) << engine.log();
    // The probe is heard before the real packets are played; the station's handler never sees
    // probe frames, so the tables hold only what follows.
    ASSERT_TRUE(e2e::playProbeUntilHeard(engine, station.frames, kWaitMs)) << engine.log();

    engine.play({"AB1CD-9>APRS,WIDE1-1:!5130.12N/00007.45W-Direct"});
    ASSERT_TRUE(station.frames.waitFor('U', 1)) << engine.log();
    EXPECT_EQ(station.frames.ofKind('K').size(), 1U);
    EXPECT_EQ(testing::stationLines(*station.stations),
              std::vector<std::string>{"AB1CD-9 |5130.12N|00007.45W||Heard Direct|Direct"});

    // A message to this station carrying the number 12 after the brace.
    engine.play({"AB1CD-9>APRS,WIDE2-1::NOCALL-9 :Hello{12"});
    ASSERT_TRUE(station.frames.waitFor('T', 1)) << engine.log();
    const std::vector<std::string> transmitted =
        e2e::waitForSome([&] { return engine.transmitted(); }, kWaitMs);
    // The ack echoes that number and goes out on the unproto path StationUnderTest sets.
    EXPECT_EQ(transmitted,
              std::vector<std::string>{"NOCALL-9>CQ,RELAY,WIDE,WIDE::AB1CD-9  :ack12"});
    EXPECT_TRUE(station.errors.records.empty());
    EXPECT_TRUE(station.prompt.notices.empty());
}

} // namespace
} // namespace velmora
