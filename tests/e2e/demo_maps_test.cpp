// The demo traffic on the bundled maps, as a new user first sees it: every monitor window opens
// fitted to its map and shows the stations heard on it.
#include "core/station/station_context.h"
#include "gui/app/main_window.h"
#include "gui/app/station_session.h"
#include "gui/app/window_groups.h"
#include "gui/maps/map_picture.h"
#include "gui/maps/map_windows.h"
#include "gui/maps/monitor_window.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

#include <QMdiArea>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace velmora {
namespace {

// Bound for replay start-up and for the 900 beacons to build up.
constexpr int kDemoWaitMs = 30000;
// The replay listens here, and the INI below gives the same number as the AGW port.
constexpr int kDemoPort = 8000;
const std::string kBundledMaps = VELMORA_SOURCE_MAPS_DIR;

// The callsigns of the stations whose markers lie in the window's view.
std::set<std::string> stationsInView(MonitorWindow& monitor) {
    // Labels are mapped into view coordinates, truncated to whole pixels, and counted if they fall
    // inside the rectangle of the picture's parent widget.
    const QRect view = monitor.picture()->parentWidget()->rect();
    const MapTransform transform = monitor.viewTransform();
    std::set<std::string> shown;
    for (const StationLabel& label : monitor.picture()->drawings().labels()) {
        const ViewPoint at = transform.toView({label.x, label.y});
        if (view.contains(QPoint(static_cast<int>(at.x), static_cast<int>(at.y)))) {
            shown.insert(label.callsign);
        }
    }
    return shown;
}

TEST(DemoOnTheMaps, EachMonitorWindowOpensFittedWithItsStationsInView) {
    // Merged channels let "listening on" be found whether the replay prints it to stdout or
    // stderr.
    QProcess replay;
    replay.setProcessChannelMode(QProcess::MergedChannels);
    replay.start(QStringLiteral(VELMORA_REPLAY_PROGRAM),
                 {QStringLiteral("--fast"), QStringLiteral("--port"), QString::number(kDemoPort),
                  QStringLiteral(VELMORA_DEMO_TRAFFIC)});
    std::string log;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            log += replay.readAll().toStdString();
            return log.find("listening on") != std::string::npos;
        },
        kDemoWaitMs))
        << log;

    testing::TempDir home;
    // CRLF-separated settings: callsign, AGW port, maps folder, and the map remembered for the
    // waypoint window and for each of the three monitor windows.
    home.write("VELMORA.INI",
               "CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=" + std::to_string(kDemoPort) +
                   "\r\nMAPS_DIR=" + kBundledMaps + "\r\nLAST_WAYPOINT_MAP=" + kBundledMaps +
                   "/world.jpg\r\nLAST_MONITOR1_MAP=" + kBundledMaps +
                   "/british-isles.jpg\r\nLAST_MONITOR2_MAP=" + kBundledMaps +
                   "/europe.jpg\r\nLAST_MONITOR3_MAP=" + kBundledMaps + "/north-america.jpg\r\n");
    testing::ScriptedPrompt prompt;
    SystemClock clock;
    MDIForm1 window(home.path(), kBundledMaps, prompt, clock);
    window.session().setEndProgram([](int) {});
    window.resize(1600, 1000);
    window.show();
    // Load, then reopen the remembered monitors, tile them, and wait for at least 900 beacons
    // before checking any window.
    window.MDIForm_Load();
    window.groups().mapWindows().openRememberedMonitors();
    window.mdiArea()->tileSubWindows();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.session().station().stations().getBeaconCount() >= 900; }, kDemoWaitMs))
        << window.session().station().stations().getBeaconCount();

    // Each of the three monitors must open fitted, at a zoom below 1, and show at least 20
    // stations in view once plotted.
    for (const std::string_view id : {kMonitor1Window, kMonitor2Window, kMonitor3Window}) {
        auto* monitor = qobject_cast<MonitorWindow*>(window.groups().mapWindows().window(id));
        ASSERT_NE(monitor, nullptr) << id;
        EXPECT_TRUE(monitor->isFitted()) << id;
        EXPECT_LT(monitor->zoom(), 1) << id;
        monitor->plotStations();
        EXPECT_GE(stationsInView(*monitor).size(), 20U) << id;
    }
    // Stop the replay, waiting up to 3 s for it to end.
    replay.terminate();
    replay.waitForFinished(3000);
}

} // namespace
} // namespace velmora
