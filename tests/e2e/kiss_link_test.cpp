// The program on Direwolf's KISS port: the same traffic recorded as through its AGW port, with
// the true heard path, and an ack sent through KISS heard on air.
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
constexpr int kKissWaitMs = StationUnderTest::kWaitMs;

// One engine serves two stations, one on its AGW port and one on its KISS port, so the same played
// packets reach both and their tables can be compared.
TEST(KissLinkWithDirewolf, HearsWhatTheAgwPortHearsWithTheTrueHeardPath) {
    e2e::DirewolfEngine engine;
    StationUnderTest agw("OTHER-1", engine.agwPort());
    StationUnderTest kiss("OTHER-2", engine.kissPort(), EngineKind::Kiss);
    agw.link.connectAgw();
    // connectAgw is called for the KISS station too; built with EngineKind::Kiss, its link reaches
    // the KISS port, as the indicator text below confirms.
    kiss.link.connectAgw();
    // Only the AGW station can wait on an 'R' frame; the KISS station is judged by its link state
    // instead.
    ASSERT_TRUE(agw.frames.waitFor('R', 1)) << engine.log();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return kiss.link.linkStatus().state == LinkState::Connected; }, kKissWaitMs));
    EXPECT_EQ(kiss.link.indicatorText().toStdString(),
              "KISS 127.0.0.1:" + std::to_string(engine.kissPort()) + ": connected");
    // The probe is awaited on the AGW recorder, so the packets played next are not lost before
    // monitoring begins.
    ASSERT_TRUE(e2e::playProbeUntilHeard(engine, agw.frames, kKissWaitMs)) << engine.log();

    const std::vector<std::string> packets = {
        "AB1CD-9>APRS,WIDE1-1,WIDE2-1:!5130.12N/00007.45W-Direct",
        "EF2GH>APRS,N0DIG-3*,WIDE2*:!5131.00N/00008.00W-Digipeated",
        "M1GEO-7>UQ3QQ6-2,N0DIG-3*,WIDE2-1:`v'Blp}>/",
        "KL3MN>APRS:>101500zNet open tonight",
        "AB1CD-9>APRS:;MEETING  *101500z5130.12N/00007.45W-Club meeting",
        "KL3MN>APRS::BLN1     :Club meeting tonight",
    };
    engine.play(packets);
    ASSERT_TRUE(agw.frames.waitFor('U', packets.size())) << engine.log();
    ASSERT_TRUE(kiss.frames.waitFor('U', packets.size())) << engine.log();
    // Each raw frame arrives before its monitor text.

    EXPECT_EQ(kiss.frames.ofKind('K').size(), packets.size());
    // There are five lines for six packets because KL3MN sends both the status and the bulletin.
    // The heard path follows the starred hops: EF2GH's N0DIG-3*,WIDE2* reads N0DIG-3,WIDE2*, while
    // M1GEO-7's unused WIDE2-1 leaves N0DIG-3*.
    const std::vector<std::string> expected = {
        "AB1CD-9 |5130.12N|00007.45W||Heard Direct|Direct",
        "EF2GH |5131.00N|00008.00W||N0DIG-3,WIDE2*|Digipeated",
        "M1GEO-7 |5131.16N|00011.38E||N0DIG-3*|",
        "KL3MN |||Net open tonight|Heard Direct|",
        "MEETING|5130.12N|00007.45W||Heard Direct|Club meeting",
    };
    EXPECT_EQ(testing::stationLines(*kiss.stations), expected);
    EXPECT_EQ(testing::stationLines(*kiss.stations), testing::stationLines(*agw.stations));
    EXPECT_EQ(testing::messageLines(*kiss.messages), testing::messageLines(*agw.messages));
    // The only message is the BLN1 bulletin.
    EXPECT_EQ(kiss.messages->messageCount(), 1);
    EXPECT_TRUE(kiss.errors.records.empty());
    EXPECT_TRUE(kiss.prompt.notices.empty());
}

TEST(KissLinkWithDirewolf, AcksAMessageOnAirAndReportsWhatItSent) {
    e2e::DirewolfEngine engine;
    StationUnderTest kiss("NOCALL-9", engine.kissPort(), EngineKind::Kiss);
    kiss.link.connectAgw();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return kiss.link.linkStatus().state == LinkState::Connected; }, kKissWaitMs));

    // The message to the station's own callsign carries number 12, so an ack is due.
    engine.play({"AB1CD-9>APRS,WIDE2-1::NOCALL-9 :Hello{12"});
    ASSERT_TRUE(kiss.frames.waitFor('T', 1)) << engine.log();
    const AgwFrame sent = kiss.frames.ofKind('T')[0];
    // The ack pads the addressee to nine characters and reuses the number from the {12 suffix.
    EXPECT_EQ(sent.data.rfind(" 1:Fm NOCALL-9 To CQ Via RELAY,WIDE,WIDE <UI pid=F0 ", 0), 0u);
    EXPECT_EQ(e2e::monitoredInfo(sent.data), ":AB1CD-9  :ack12");

    // The engine's report of its transmission can trail the 'T' frame, so the test waits until
    // something appears.
    const std::vector<std::string> transmitted =
        e2e::waitForSome([&] { return engine.transmitted(); }, kKissWaitMs);
    EXPECT_EQ(transmitted,
              std::vector<std::string>{"NOCALL-9>CQ,RELAY,WIDE,WIDE::AB1CD-9  :ack12"});
    EXPECT_EQ(testing::messageLines(*kiss.messages).size(), 1u);
    EXPECT_TRUE(kiss.errors.records.empty());
}

} // namespace
} // namespace velmora
