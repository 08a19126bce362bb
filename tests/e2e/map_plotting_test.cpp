// The monitor windows against a real Direwolf: stations heard on the air appear on a bundled map
// as labels at their positions, drawn by the window's own 5-second timer.
#include "core/geo/station_plotting.h"
#include "core/station/station_context.h"
#include "direwolf_harness.h"
#include "frame_recorder.h"
#include "gui/app/main_window.h"
#include "gui/app/station_session.h"
#include "gui/app/window_groups.h"
#include "gui/link/engine_link.h"
#include "gui/maps/map_picture.h"
#include "gui/maps/map_windows.h"
#include "gui/maps/monitor_window.h"
#include "monitoring_probe.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace velmora {
namespace {

constexpr int kPlottingWaitMs = 20000;
const std::string kMapsDir = VELMORA_SOURCE_MAPS_DIR;

std::string labelsOf(const MapPicture& map) {
    std::string text;
    for (const StationLabel& label : map.drawings().labels()) {
        text += "[" + label.callsign + " " + std::to_string(label.colour) + "] ";
    }
    return text;
}

bool hasLabel(const MapPicture& map, const std::string& callsign, std::uint32_t colour) {
    const auto& labels = map.drawings().labels();
    return std::any_of(labels.begin(), labels.end(), [&](const StationLabel& label) {
        return label.callsign.rfind(callsign, 0) == 0 && label.colour == colour;
    });
}

TEST(MapPlottingWithDirewolf, HeardStationsAppearOnTheMonitorMap) {
    e2e::DirewolfEngine engine;
    testing::TempDir home;
    home.write("VELMORA.INI",
               "CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=" + std::to_string(engine.agwPort()) +
                   "\r\nMAPS_DIR=" + kMapsDir + "\r\nLAST_WAYPOINT_MAP=" + kMapsDir +
                   "/europe.jpg\r\nLAST_MONITOR1_MAP=" + kMapsDir + "/british-isles.jpg\r\n");
    testing::ScriptedPrompt prompt;
    SystemClock clock;
    MDIForm1 window(home.path(), kMapsDir, prompt, clock);
    window.session().setEndProgram([](int) {});
    e2e::FrameRecorder frames(kPlottingWaitMs);
    QObject::connect(&window.session().link(), &EngineLink::frameReceived,
                     [&](const AgwFrame& frame) { frames.record(frame); });
    window.MDIForm_Load();
    ASSERT_TRUE(frames.waitFor('G', 1)) << engine.log();
    // The probe is a status report: a station in the table, on no map.
    ASSERT_TRUE(e2e::playProbeUntilHeard(engine, frames, kPlottingWaitMs)) << engine.log();
    window.findChild<QAction*>(QStringLiteral("menuMonitor1"))->trigger();
    auto* monitor =
        qobject_cast<MonitorWindow*>(window.groups().mapWindows().window(kMonitor1Window));
    ASSERT_NE(monitor, nullptr);
    MapPicture& map = *monitor->picture();
    ASSERT_TRUE(map.hasPicture());

    // Real reports from the British Isles, and one from elsewhere that this map leaves out.
    engine.play({"MM3LSO>APRS,WIDE1-1,WIDE2-1:!5552.10N/00205.40W-Eyemouth",
                 "G4ABC-9>APRS,WIDE2-2:=5130.00N/00010.00W>London",
                 "W1XYZ>APRS,WIDE1-1:!4221.00N/07103.00W-Boston"});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.session().station().stations().getBeaconCount() == 4; },
                        kPlottingWaitMs))
        << window.session().station().stations().getBeaconCount()
        << " heard; boxes: " << (prompt.messages.empty() ? "" : prompt.messages.back()) << "\n"
        << engine.log();

    // The window's own timer draws them within its 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return map.drawings().labels().size() == 2; }, 7000));
    // Colours by the recorded heard path: both were sent with unused hops and heard straight
    // from the sender, which the raw frames' has-been-repeated bits tell.
    EXPECT_TRUE(hasLabel(map, "MM3LSO", kHeardDirectColour)) << labelsOf(map);
    EXPECT_TRUE(hasLabel(map, "G4ABC-9", kHeardDirectColour)) << labelsOf(map);
    // 51.5N 0.1667W on a map from 60N 11W to 49N 7E of 3456 x 3520 pixels.
    const StationLabel& london = map.drawings().labels().back();
    const double x = (11 - 0.16667) / 18 * 3456 * 15;
    const double y = (60 - 51.5) / 11 * 3520 * 15;
    EXPECT_NEAR(london.x, x, 15);
    EXPECT_NEAR(london.y, y, 15);
    window.close();
}

} // namespace
} // namespace velmora
