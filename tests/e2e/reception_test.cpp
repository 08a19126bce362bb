// Reception against a real Direwolf: heard packets recorded in the station and message tables,
// the ack and a remote command's reply sent on air and reported back by the engine.
#include "direwolf_harness.h"
#include "monitoring_probe.h"
#include "station_under_test.h"
#include "support/route_fixtures.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

using e2e::stationLine;

class ReceptionWithDirewolf : public ::testing::Test {
protected:
    ReceptionWithDirewolf() {
        testing::listRoute(playback, {"Home", "Bridge"});
        playRemote = station.handler.registerPlayRemote(playback);
    }

    e2e::DirewolfEngine engine;
    e2e::StationUnderTest station{"NOCALL-9", engine.agwPort()};
    Playback playback{station.clock, station.link, station.settings};
    PlayRemoteRegistration playRemote;
    e2e::FrameRecorder& frames = station.frames;
    std::unique_ptr<StationTable>& stations = station.stations;
    std::unique_ptr<MessageTable>& messages = station.messages;
};

TEST_F(ReceptionWithDirewolf, RecordsHeardTrafficAndAcksOnAir) {
    station.link.connectAgw();
    ASSERT_TRUE(frames.waitFor('R', 1)) << engine.log();
    ASSERT_TRUE(e2e::playProbeUntilHeard(engine, frames, station.kWaitMs)) << engine.log();

    const std::vector<std::string> packets = {
        "AB1CD-9>APRS,N0DIG-3*,WIDE2-1:!5130.12N/00007.45W-Test",
        "M1GEO-7>UQ3QQ6-2,WIDE2-2:`v'Blp}>/",
        "EF2GH>APRS:>101500zNet open tonight",
        "AB1CD-9>APRS:;MEETING  *101500z5130.12N/00007.45W-Club meeting",
        "EF2GH>APRS::BLN1     :Club meeting tonight",
        "AB1CD-9>APRS,WIDE2-1::NOCALL-9 :Hello{12",
        "NOCALL-7>APRS::NOCALL-9 :PLAY{3",
    };
    engine.play(packets);
    ASSERT_TRUE(frames.waitFor('U', packets.size())) << engine.log();
    // The two acks and the reply to PLAY, each reported once the engine has sent it.
    ASSERT_TRUE(frames.waitFor('T', 3)) << engine.log();
    // Nothing more comes: whatever the engine reports before a later probe has arrived.
    ASSERT_TRUE(e2e::playProbeUntilHeard(engine, frames, station.kWaitMs)) << engine.log();

    const auto sent = frames.ofKind('T');
    EXPECT_EQ(sent[0].data.rfind(" 1:Fm NOCALL-9 To CQ Via RELAY,WIDE,WIDE <UI pid=F0 ", 0), 0u);
    EXPECT_EQ(e2e::monitoredInfo(sent[0].data), ":AB1CD-9  :ack12");
    EXPECT_EQ(e2e::monitoredInfo(sent[1].data), ":NOCALL-7 :ack3");
    const std::string reply = e2e::monitoredInfo(sent[2].data);
    EXPECT_EQ(reply.rfind(":NOCALL-7 :Playback Started  ", 0), 0u) << reply;
    EXPECT_EQ(reply.substr(reply.size() - 2), "{3") << reply;
    EXPECT_FALSE(playback.isPlayEnabled());

    EXPECT_EQ(stations->stationCount(), 6);
    const std::vector<std::pair<std::string, std::string>> expected = {
        // Its message came with WIDE2-1 unused: heard direct, as the raw frame tells.
        {"AB1CD-9", "AB1CD-9 |5130.12N|00007.45W||Heard Direct|Test"},
        {"M1GEO-7", "M1GEO-7 |5131.16N|00011.38E||Heard Direct|"},
        {"EF2GH", "EF2GH |||Net open tonight|Heard Direct|"},
        {"MEETING", "MEETING|5130.12N|00007.45W||Heard Direct|Club meeting"},
        {"NOCALL-7", "NOCALL-7 ||||Heard Direct|"},
        {"NOCALL-9", "NOCALL-9 ||||Heard Direct|ack3"}, // its own acks, heard back
    };
    for (const auto& [call, line] : expected) {
        EXPECT_EQ(stationLine(*stations, call), line);
    }

    ASSERT_EQ(messages->messageCount(), 4);
    EXPECT_EQ((*messages)[0].from + "|" + (*messages)[0].to + "|" + (*messages)[0].message,
              "EF2GH |BLN1|Club meeting tonight");
    EXPECT_EQ((*messages)[1].from + "|" + (*messages)[1].to + "|" + (*messages)[1].message,
              "AB1CD-9 |NOCALL-9|Hello");
    EXPECT_EQ((*messages)[2].from + "|" + (*messages)[2].to + "|" + (*messages)[2].message,
              "NOCALL-7 |NOCALL-9|PLAY");
    EXPECT_EQ((*messages)[3].from + "|" + (*messages)[3].to, "NOCALL-9 |NOCALL-7");
    EXPECT_TRUE(station.errors.records.empty());
    EXPECT_TRUE(station.prompt.messages.empty());
}

} // namespace
} // namespace velmora
