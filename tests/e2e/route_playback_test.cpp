// Playback on the air: a three-waypoint route opened from a .WAY file through the Open
// WayPoints dialog and played with a shortened minute; the engine reports every transmitted
// frame back, and those hold the waypoints' complete $GPGGA sentences in order and the status
// text; heard again from the transmitted audio, decode_aprs places each sentence at its waypoint.
#include "core/route/beacon_texts.h"
#include "direwolf_harness.h"
#include "frame_recorder.h"
#include "gui/link/engine_link.h"
#include "gui/route/open_waypoints_dialog.h"
#include "gui/route/playback_minute.h"
#include "gui/route/route_windows.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

#include <QAbstractButton>
#include <QMdiArea>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr int kPlaybackWaitMs = 30000;
constexpr const char* kMinute = "250"; // milliseconds

// A waypoint north and west of Greenwich in degrees and minutes.
struct WayPointMinutes {
    int latDegrees;
    double latMinutes;
    int lonDegrees;
    double lonMinutes;
};

class RoutePlaybackWithDirewolf : public ::testing::Test {
protected:
    RoutePlaybackWithDirewolf() {
        ::setenv(kMinuteEnvironmentVariable, kMinute, 1);
        settings.ownCallsign = "NOCALL-9";
        settings.unprotoAddress = "CQ,WIDE1-1";
        settings.agwPort = std::to_string(engine.agwPort());
        settings.beaconInterval = "2";
        settings.beaconComment = "Tracking Without a GPS";
        QObject::connect(&link, &EngineLink::frameReceived,
                         [this](const AgwFrame& frame) { frames.record(frame); });
        wayPointDir.write("trip.WAY", " 51.5 -.125  0 Ash\r\n 51.6 -.2  2 Bay\r\n"
                                      " 51.7 -.3  2 Cove\r\n");
    }
    ~RoutePlaybackWithDirewolf() override { ::unsetenv(kMinuteEnvironmentVariable); }

    std::vector<std::string> transmittedInfos() const {
        std::vector<std::string> infos;
        for (const AgwFrame& frame : frames.ofKind('T')) {
            infos.push_back(e2e::monitoredInfo(frame.data));
        }
        return infos;
    }

    e2e::DirewolfEngine engine;
    Settings settings;
    testing::ScriptedPrompt prompt;
    testing::TempDir wayPointDir;
    SystemClock clock;
    EngineLink link{settings, clock, prompt};
    e2e::FrameRecorder frames{kPlaybackWaitMs};
    QWidget owner;
    QMdiArea* area = new QMdiArea(&owner);
};

TEST_F(RoutePlaybackWithDirewolf, PlayedRouteGoesOnAirInOrderWithTheStatusText) {
    ASSERT_EQ(playbackMinuteMilliseconds(), 250);
    link.connectAgw();
    ASSERT_TRUE(frames.waitFor('R', 1)) << engine.log();

    RouteWindows routes(*area, owner,
                        RouteWindowServices{clock, link, settings, prompt,
                                            [this] { return wayPointDir.path(); }, nullptr,
                                            formatGeneralDateTime, playbackMinuteMilliseconds()});
    routes.openWayPoints();
    routes.openWayPointsDialog()->List1_Click("trip.WAY");
    routes.openWayPointsDialog()->List1_DblClick("trip.WAY");
    Form4* form4 = routes.routeWindow();
    ASSERT_NE(form4, nullptr);
    form4->findChild<QAbstractButton*>("Command3")->click();

    // A beacon every other minute: Ash with the status text (minute 1), Bay (3), then Cove at
    // the end of the route (5).
    const bool allReported = frames.waitFor('T', 4);
    for (const std::string& info : transmittedInfos()) {
        std::printf("T frame: %s\n", info.c_str());
    }
    ASSERT_TRUE(allReported) << engine.log();
    EXPECT_TRUE(form4->isPlayEnabled()); // stopped at the end of the route
    const std::vector<std::string> sent = transmittedInfos();
    ASSERT_EQ(sent.size(), 4u);
    const std::string positions[] = {"5130.000,N,00007.50,W", "", "5136.000,N,00012.00,W",
                                     "5142.000,N,00018.00,W"};
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (i == 1) {
            EXPECT_EQ(sent[i].front(), '>') << sent[i];
            EXPECT_TRUE(sent[i].ends_with(" Tracking Without a GPS")) << sent[i];
            EXPECT_EQ(sent[i].size(), 7 + std::string(" Tracking Without a GPS").size());
            continue;
        }
        const std::regex complete(R"(\$GPGGA,[0-2]\d[0-5]\d[0-5]\d,)" + positions[i] +
                                  R"(,1,08,1\.0,0\.0,M,0\.0,M,,\*([0-9A-F]{2}))");
        std::smatch match;
        ASSERT_TRUE(std::regex_match(sent[i], match, complete)) << sent[i];
        EXPECT_EQ(match[1].str(), nmeaChecksum(sent[i].substr(1, sent[i].size() - 4))) << sent[i];
    }

    // Heard back from the transmitted audio and placed by decode_aprs at each waypoint, to the
    // hundredth of a minute.
    std::vector<std::string> onAir;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            onAir = engine.transmitted();
            return onAir.size() >= 4;
        },
        kPlaybackWaitMs));
    ASSERT_EQ(onAir.size(), 4u) << engine.log();
    const WayPointMinutes expected[] = {
        {51, 30.0, 0, 7.5}, {51, 36.0, 0, 12.0}, {51, 42.0, 0, 18.0}};
    std::size_t placed = 0;
    for (const std::string& packet : onAir) {
        if (packet.find(":$GPGGA,") == std::string::npos) {
            continue;
        }
        ASSERT_LT(placed, std::size(expected)) << packet;
        const std::string explained = engine.decodeAprs(packet);
        std::printf("decode_aprs: %s", explained.c_str());
        const std::regex position(R"(N (\d+) ([\d.]+), W (\d+) ([\d.]+))");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(explained, match, position)) << explained;
        const WayPointMinutes& at = expected[placed++];
        EXPECT_EQ(std::stoi(match[1].str()), at.latDegrees) << explained;
        EXPECT_NEAR(std::stod(match[2].str()), at.latMinutes, 0.01) << explained;
        EXPECT_EQ(std::stoi(match[3].str()), at.lonDegrees) << explained;
        EXPECT_NEAR(std::stod(match[4].str()), at.lonMinutes, 0.01) << explained;
    }
    EXPECT_EQ(placed, std::size(expected));
    for (const AgwFrame& frame : frames.ofKind('T')) {
        EXPECT_EQ(frame.callFrom, "NOCALL-9");
    }
}

} // namespace
} // namespace velmora
