// The program's link and reception against velmora-replay: a traffic file's stations recorded,
// two programs on one engine hearing each other's beacons, garbage from one client costing the
// others nothing.
#include "replay_process.h"
#include "station_under_test.h"
#include "support/temp_dir.h"

#include <QProcess>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr int kReplayWaitMs = 10000;
constexpr int kReplayPort = 8000;

using e2e::stationLine;

// velmora-replay playing a traffic file, up and listening once constructed.
class ReplayProcess : private e2e::TrafficFile, public e2e::ReplayProcess {
public:
    // Plays `traffic`, or the file `path` when one is given.
    ReplayProcess(const std::string& traffic, const QStringList& options,
                  const std::string& path = {})
        : TrafficFile(traffic),
          e2e::ReplayProcess(
              options + QStringList{QStringLiteral("--port"), QString::number(kReplayPort),
                                    path.empty() ? trafficPath() : QString::fromStdString(path)},
              kReplayWaitMs) {}
};

// A program on the replay engine, sending through APRS,WIDE2-2.
struct Station : e2e::StationUnderTest {
    explicit Station(const std::string& callsign) : StationUnderTest(callsign, kReplayPort) {
        settings.unprotoAddress = "APRS,WIDE2-2";
    }
};

const std::string kTraffic = "# three stations\n"
                             "0.0 AB1CD-9>APRS,N0DIG-3*,WIDE2-1:!5130.12N/00007.45W-Test\n"
                             "not a packet\n"
                             "0.2 M1GEO-7>UQ3QQ6-2,WIDE2-2:`v'Blp}>/\n"
                             "0.4 EF2GH>APRS:>Net open tonight\n"
                             "0.6 AB1CD-9>APRS,N0DIG-3*,WIDE2-1:!5131.00N/00008.00W-Moved\n";

TEST(ReplayEngine, AProgramRecordsTheStationsOfATrafficFile) {
    ReplayProcess replay(kTraffic, {});
    ASSERT_TRUE(replay.listening()) << replay.log();
    ASSERT_NE(replay.log().find("traffic.txt:3: skipped: not a TNC2 packet"), std::string::npos)
        << replay.log();
    Station station("NOCALL-9");
    station.link.connectAgw();
    ASSERT_TRUE(station.frames.waitFor('U', 4)) << replay.log();
    ASSERT_EQ(station.frames.ofKind('R').size(), 1u);
    ASSERT_EQ(station.frames.ofKind('G').size(), 1u);

    EXPECT_EQ(station.stations->stationCount(), 3);
    EXPECT_EQ(stationLine(*station.stations, "AB1CD-9"),
              "AB1CD-9 |5131.00N|00008.00W||N0DIG-3*|Moved");
    EXPECT_EQ(stationLine(*station.stations, "M1GEO-7"),
              "M1GEO-7 |5131.16N|00011.38E||Heard Direct|");
    EXPECT_EQ(stationLine(*station.stations, "EF2GH"), "EF2GH |||Net open tonight|Heard Direct|");
    EXPECT_TRUE(station.errors.records.empty());
}

// Played as fast as the program takes it, the demo's round fills the station table with the
// stations of the bundled maps, moving ones at their last position.
TEST(ReplayEngine, AProgramRecordsTheDemoStations) {
    ReplayProcess replay("", {QStringLiteral("--fast")}, VELMORA_DEMO_TRAFFIC);
    ASSERT_TRUE(replay.listening()) << replay.log();
    EXPECT_EQ(replay.log().find("skipped"), std::string::npos) << replay.log();
    const std::size_t packets = 1079;
    ASSERT_NE(replay.log().find(std::to_string(packets) + " packets from"), std::string::npos)
        << replay.log();
    Station station("NOCALL-9");
    station.link.connectAgw();
    ASSERT_TRUE(station.frames.waitFor('U', packets)) << replay.log();
    // Nothing more comes: the engine reports a frame sent after whatever it had queued before.
    ASSERT_TRUE(station.link.SendAGW(">end of round"));
    ASSERT_TRUE(station.frames.waitFor('T', 1)) << replay.log();
    EXPECT_EQ(station.frames.ofKind('U').size(), packets);

    EXPECT_GE(station.stations->stationCount(), 901) << station.stations->stationCount();
    // Each at the position of its last packet in the file.
    EXPECT_EQ(stationLine(*station.stations, "GM7GDE-9").substr(0, 28),
              "GM7GDE-9 |5545.11N|00413.72W");
    EXPECT_EQ(stationLine(*station.stations, "M1EQV-9").substr(0, 27),
              "M1EQV-9 |5241.30N|00228.85W");
    EXPECT_EQ(stationLine(*station.stations, "KD0KZE").substr(0, 26), "KD0KZE |4508.92N|09309.45W");
    EXPECT_TRUE(station.prompt.messages.empty());
}

TEST(ReplayEngine, TwoProgramsHearEachOthersBeacons) {
    ReplayProcess replay("", {});
    ASSERT_TRUE(replay.listening()) << replay.log();
    Station first("NOCALL-7");
    Station second("NOCALL-9");
    first.link.connectAgw();
    second.link.connectAgw();
    ASSERT_TRUE(first.frames.waitFor('R', 1) && second.frames.waitFor('R', 1)) << replay.log();

    ASSERT_TRUE(first.link.SendAGW("!5130.12N/00007.45W-First"));
    ASSERT_TRUE(second.frames.waitFor('U', 1)) << replay.log();
    ASSERT_TRUE(second.link.SendAGW("!5131.00N/00008.00W-Second"));
    ASSERT_TRUE(first.frames.waitFor('U', 1)) << replay.log();
    ASSERT_TRUE(first.frames.waitFor('T', 1) && second.frames.waitFor('T', 1));

    EXPECT_EQ(e2e::monitoredInfo(first.frames.ofKind('T')[0].data), "!5130.12N/00007.45W-First");
    EXPECT_EQ(second.frames.ofKind('U')[0].data.rfind(" 1:Fm NOCALL-7 To APRS Via WIDE2-2 ", 0),
              0u);
    EXPECT_EQ(stationLine(*second.stations, "NOCALL-7"),
              "NOCALL-7 |5130.12N|00007.45W||Heard Direct|First");
    EXPECT_EQ(stationLine(*first.stations, "NOCALL-9"),
              "NOCALL-9 |5131.00N|00008.00W||Heard Direct|Second");
}

TEST(ReplayEngine, GarbageFromOneClientLeavesTheOthersServed) {
    ReplayProcess replay(
        kTraffic, {QStringLiteral("--speed"), QStringLiteral("0.5"), QStringLiteral("--loop")});
    Station station("NOCALL-9");
    station.link.connectAgw();
    ASSERT_TRUE(station.frames.waitFor('U', 1)) << replay.log();

    QTcpSocket garbage;
    garbage.connectToHost(QStringLiteral("127.0.0.1"), kReplayPort);
    ASSERT_TRUE(garbage.waitForConnected(kReplayWaitMs));
    const char junk[] = "\x01\x02 nonsense that is no frame at all \xff\xfe";
    QByteArray bytes(junk, sizeof junk - 1);
    bytes += QByteArray(64, '\xff'); // a header announcing far more than a frame may hold
    garbage.write(bytes);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return garbage.state() == QAbstractSocket::UnconnectedState; }, kReplayWaitMs))
        << replay.log();
    EXPECT_NE(replay.log().find("dropped: it sent a frame longer than allowed"), std::string::npos)
        << replay.log();

    const std::size_t before = station.frames.ofKind('U').size();
    ASSERT_TRUE(station.frames.waitFor('U', before + 2)) << replay.log();
    ASSERT_TRUE(station.link.SendAGW(">still here"));
    ASSERT_TRUE(station.frames.waitFor('T', 1)) << replay.log();
    EXPECT_TRUE(replay.running());
}

} // namespace
} // namespace velmora
