// Opening maps: start-up, the Action menu, the Open Map dialog and the remembered maps, and what
// a map window shows once its map is in.
#include "app/main_window_fixture.h"
#include "core/station/station_table.h"
#include "gui/link/engine_link.h"
#include "gui/lists/stations_heard_window.h"
#include "gui/lists/stations_window.h"
#include "gui/maps/find_station_dialog.h"
#include "gui/maps/map_picture.h"
#include "gui/maps/map_window.h"
#include "gui/maps/map_windows.h"
#include "gui/maps/monitor_window.h"
#include "gui/maps/open_map_dialog.h"
#include "map_test_support.h"
#include "support/monitor_texts.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <utility>

namespace velmora::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Runs the main window fixture with a maps folder holding london.png, 2000 x 1000 pixels
// calibrated as kLondonInfo. At 15 map units a pixel the picture spans 30000 x 15000 units, so
// 51.30N 0.15W lands at (15000, 7500).
class MapWindowsTest : public MainWindowTest {
protected:
    TempDir maps;
    std::string london = writeTestMap(maps, "london", &kLondonInfo, {2000, 1000});

    // Writes the configuration file, with CRLF line ends, before MDIForm_Load. It names the maps
    // folder and the maps that WayPoint and Monitor1 open with; kNoMap leaves that window with
    // nothing remembered.
    void start(const std::string& rememberedWayPointMap = kNoMap,
               const std::string& rememberedMonitor1Map = kNoMap) {
        writeConfig("CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=1\r\nMAPS_DIR=" + maps.path().string() +
                    "\r\nLAST_WAYPOINT_MAP=" + rememberedWayPointMap +
                    "\r\nLAST_MONITOR1_MAP=" + rememberedMonitor1Map + "\r\n");
        window.MDIForm_Load();
    }
    MapWindows& mapWindows() { return window.groups().mapWindows(); }
    // dialog() is null until the Open Map dialog exists, which dialogShown checks for; dialogList,
    // dialogInfo and listed dereference it and need it to exist.
    Form3* dialog() { return mapWindows().openMapDialogWindow(); }
    bool dialogShown() { return dialog() != nullptr && dialog()->isVisible(); }
    QListWidget* dialogList() { return dialog()->findChild<QListWidget*>("List1"); }
    QString dialogInfo() { return dialog()->findChild<QLabel*>("Label1")->text(); }
    QStringList listed() {
        QStringList names;
        for (int i = 0; i < dialogList()->count(); ++i) {
            names << dialogList()->item(i)->text();
        }
        return names;
    }
    // A click on the entry (which previews it), then a double-click.
    void chooseInDialog(const QString& name) {
        // value(0) gives null when no entry has exactly this name, and the ASSERT then returns
        // from this helper only. setCurrentItem brings the preview, and emitting itemActivated
        // stands in for the double-click.
        QListWidgetItem* item = dialogList()->findItems(name, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << name.toStdString();
        dialogList()->setCurrentItem(item);
        emit dialogList()->itemActivated(item);
    }
    MapWindow* mapWindow(std::string_view id) { return mapWindows().window(id); }
    // Positions are in the picture widget's own coordinates, which stay fixed to the picture
    // whatever the scroll. This is why the readout test can move to (700, 300) before and after
    // scrolling and expect one text.
    static void movePointer(MapWindow* form, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, form->picture()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form->picture(), &move);
    }
    static QString text(MapWindow* form, const char* name) {
        return form->findChild<QLineEdit*>(name)->text();
    }
    static QScrollBar* scrollBar(MapWindow* form, const char* name) {
        return form->findChild<QScrollBar*>(name);
    }
};

// WayPoint's map is remembered too, so start() loads it and no Open Map dialog appears. Monitor2
// and Monitor3 have no remembered map and stay unopened.
TEST_F(MapWindowsTest, OpensTheMonitorWindowsWhoseMapsAreRemembered) {
    start(london, london);
    mapWindows().openRememberedMonitors();
    ASSERT_NE(mapWindow(kMonitor1Window), nullptr);
    EXPECT_EQ(mapWindow(kMonitor1Window)->windowTitle(), "Monitor1 - London test");
    EXPECT_EQ(mapWindow(kMonitor2Window), nullptr);
    EXPECT_EQ(mapWindow(kMonitor3Window), nullptr);
    EXPECT_FALSE(dialogShown());
}

TEST_F(MapWindowsTest, FirstStartOpensTheWayPointWindowAndTheDialogListingTheMaps) {
    start();
    MapWindow* wayPoint = mapWindow(kWayPointWindow);
    ASSERT_NE(wayPoint, nullptr);
    EXPECT_EQ(wayPoint->windowTitle(), "WayPoint");
    // With nothing remembered, the WayPoint window is the active sub-window and the dialog targets
    // it. The list holds pictures only, so london.inf is left out, and nothing is previewed yet.
    EXPECT_EQ(window.mdiArea()->activeSubWindow()->widget(), wayPoint);
    ASSERT_TRUE(dialogShown());
    EXPECT_EQ(dialog()->windowTitle(), "Open Map");
    EXPECT_EQ(dialog()->whichWindow(), "WAYPOINT");
    EXPECT_EQ(dialog()->pathToFile(), maps.path().string() + "/");
    EXPECT_EQ(listed(), QStringList{"london.png"});
    EXPECT_TRUE(dialogInfo().isEmpty());
}

TEST_F(MapWindowsTest, ChoosingAMapLoadsItRemembersItAndClosesTheDialog) {
    start();
    chooseInDialog("london.png");

    MapWindow* wayPoint = mapWindow(kWayPointWindow);
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(wayPoint->windowTitle(), "WayPoint - London test");
    EXPECT_EQ(wayPoint->picture()->picture().size(), QSize(2000, 1000));
    // The file gains LAST_WAYPOINT_MAP at once, while the settings in memory keep kNoMap.
    EXPECT_THAT(home.read("velmora.ini"), HasSubstr("LAST_WAYPOINT_MAP=" + london + "\r\n"));
    EXPECT_EQ(window.session().settings().lastWayPointMap, kNoMap)
        << "used from the next reading on";
    // Opened fitted: the whole picture in view, nothing to scroll.
    EXPECT_LT(wayPoint->zoom(), 1);
    // Scroll maxima of zero mean the fitted picture leaves nothing to scroll. At 1:1 the
    // 2000-pixel picture is wider than the window, so the horizontal maximum rises.
    EXPECT_EQ(scrollBar(wayPoint, "HScroll1")->maximum(), 0);
    EXPECT_EQ(scrollBar(wayPoint, "VScroll1")->maximum(), 0);
    EXPECT_TRUE(wayPoint->rect().contains(
        QRect(wayPoint->picture()->mapTo(wayPoint, QPoint()), wayPoint->picture()->size())));
    // At 1:1 the picture takes its own size again.
    wayPoint->zoomToActualSize();
    EXPECT_EQ(wayPoint->picture()->size(), QSize(2000, 1000));
    EXPECT_GT(scrollBar(wayPoint, "HScroll1")->maximum(), 1);
}

// Zoom and centre stay with the map file, written to the configuration file for the next start;
// another map opens fitted.
TEST_F(MapWindowsTest, EachWindowReopensItsMapAtTheViewItLastShowed) {
    // paris uses London's calibration, so only its file name differs from london's. Its opening
    // fitted shows that the saved view goes with the file, not with the corners.
    std::string paris = writeTestMap(maps, "paris", &kLondonInfo, {2000, 1000});
    start(london);
    MapWindow* wayPoint = mapWindow(kWayPointWindow);
    // Zoom 2 about (6000, 4500) map units. The expected line accepts x from 5000 to 6999 and y
    // from 4400 to 4599, the centre as the window reports it rather than exactly as it was set.
    wayPoint->centreOn({6000, 4500}, 2);
    mapWindows().rememberViews();
    EXPECT_THAT(home.read("velmora.ini"),
                ::testing::ContainsRegex("WAYPOINT_VIEW=2 [56][0-9]{3} 4[45][0-9]{2} " + london));

    action("menuWay")->trigger();
    // The window is looked up again after deleteClosedWindows, so the pointer is not one from
    // before the menu action.
    deleteClosedWindows();
    wayPoint = mapWindow(kWayPointWindow);
    EXPECT_DOUBLE_EQ(wayPoint->zoom(), 2);
    // 15 map units is one picture pixel at 1:1 and half a view pixel at zoom 2, the slack allowed
    // on the restored centre.
    EXPECT_NEAR(wayPoint->viewCentre().x, 6000, 15);
    EXPECT_NEAR(wayPoint->viewCentre().y, 4500, 15);

    mapWindows().openMapDialog(kWayPointWindow);
    chooseInDialog("paris.png");
    EXPECT_LT(mapWindow(kWayPointWindow)->zoom(), 1) << "fitted";
}

TEST_F(MapWindowsTest, OkOpensTheSelectedMapAndEscapeClosesTheDialog) {
    start();
    dialogList()->setCurrentRow(0);
    // Row 0 is london.png, the only picture, and OK must open it as a double-click would.
    dialog()->findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(mapWindow(kWayPointWindow)->windowTitle(), "WayPoint - London test");

    mapWindows().openMapDialog(kMonitor1Window);
    ASSERT_TRUE(dialogShown());
    // Monitor1 had no window before the dialog, and cancelling with Escape must create none.
    QTest::keyClick(dialogList(), Qt::Key_Escape);
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(mapWindow(kMonitor1Window), nullptr) << "nothing opened";
}

TEST_F(MapWindowsTest, TheActionMenuReopensWithTheMapRememberedAtTheLastReading) {
    start(london, london);
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(mapWindow(kWayPointWindow)->windowTitle(), "WayPoint - London test");

    // Monitor1's map was remembered when the file was read, so the action loads it without the
    // dialog.
    action("menuMonitor1")->trigger();
    EXPECT_EQ(mapWindow(kMonitor1Window)->windowTitle(), "Monitor1 - London test");
    EXPECT_FALSE(dialogShown());

    action("menuMonitor2")->trigger(); // nothing remembered: the dialog, for Monitor2
    EXPECT_EQ(mapWindow(kMonitor2Window)->windowTitle(), "MONITOR2");
    ASSERT_TRUE(dialogShown());
    EXPECT_EQ(dialog()->whichWindow(), "MONITOR2");
    chooseInDialog("london.png");
    EXPECT_EQ(mapWindow(kMonitor2Window)->windowTitle(), "Monitor2 - London test");
    EXPECT_THAT(home.read("velmora.ini"), HasSubstr("LAST_MONITOR2_MAP=" + london + "\r\n"));

    // Choosing a map for Monitor2 wrote LAST_MONITOR2_MAP to the file but not to memory. The next
    // opening of Monitor2 therefore shows the bare "MONITOR2" title and the dialog again.
    action("menuMonitor2")->trigger(); // reopened: still nothing remembered in memory
    deleteClosedWindows();
    EXPECT_EQ(mapWindow(kMonitor2Window)->windowTitle(), "MONITOR2");
    EXPECT_TRUE(dialogShown());
    // Three sub-windows, WayPoint, Monitor1 and one Monitor2, so reopening Monitor2 leaves no
    // second copy once closed windows are deleted.
    EXPECT_EQ(window.mdiArea()->subWindowList().size(), 3);
}

TEST_F(MapWindowsTest, AMissingRememberedPictureOpensTheDialogAndSaysWhichFile) {
    const std::string gone = (maps.path() / "gone.png").string();
    // The remembered path names a file that is never written.
    start(gone);
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(dialog()->whichWindow(), "WAYPOINT");
    EXPECT_THAT(statusLine().toStdString(), HasSubstr(gone));
}

TEST_F(MapWindowsTest, APreviewFailureBlocksTheDoubleClick) {
    // No calibration is passed, so uncalibrated.png has no .inf beside it.
    writeTestMap(maps, "uncalibrated", nullptr);
    start();
    chooseInDialog("uncalibrated.png");
    EXPECT_EQ(dialogInfo(), "Problem Loading Map Information");
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(mapWindow(kWayPointWindow)->windowTitle(), "WayPoint");
    EXPECT_THAT(home.read("velmora.ini"), HasSubstr("LAST_WAYPOINT_MAP=<NONE>"));

    // In sorted order london.png comes before uncalibrated.png and is row 0. Its preview gives the
    // title and the four corner texts of kLondonInfo.
    dialogList()->setCurrentRow(0); // london.png previews and can be chosen
    EXPECT_EQ(dialogInfo(), "London test    [ 51.40.00N <> 000.45.00W     51.20.00N <> "
                            "000.15.00E]");
}

TEST_F(MapWindowsTest, TheDialogListsPicturesInAnyCaseSortedWithoutRegardToCase) {
    // Empty files are enough, since only names are listed. .txt and .inf are not picture
    // extensions and folder.jpg is a directory, so six names remain, ordered as if all in one
    // case: A, b, c, D, e, london.
    for (const char* name : {"b.gif", "A.bmp", "c.jpg", "D.PNG", "e.Jpeg", "notes.txt", "x.inf"}) {
        maps.write(name, "");
    }
    std::filesystem::create_directory(maps.path() / "folder.jpg");
    start();
    EXPECT_EQ(listed(), (QStringList{"A.bmp", "b.gif", "c.jpg", "D.PNG", "e.Jpeg", "london.png"}));

    // Asked again while open: re-targeted, and every name is listed once.
    mapWindows().openMapDialog(kMonitor3Window);
    EXPECT_EQ(dialog()->whichWindow(), "MONITOR3");
    EXPECT_EQ(listed().size(), 6);
}

TEST_F(MapWindowsTest, TheReadoutShowsTheCornersWhereverTheMapIsScrolled) {
    start(london);
    MapWindow* wayPoint = mapWindow(kWayPointWindow);
    wayPoint->zoomToActualSize();
    // At 1:1, point (0, 0) is the north-west corner: 51 + 40/60 = 51.6667 and -45/60 = -0.75.
    // Point (2000, 1000) is the south-east corner: 51 + 20/60 = 51.3333 and 15/60 = 0.25.
    movePointer(wayPoint, {0, 0});
    EXPECT_EQ(text(wayPoint, "Text1"), "Latitude 51.40.00N Longitude 000.45.00W");
    EXPECT_EQ(text(wayPoint, "Text2"), "Decimal Latitude 51.6667 Longitude -0.75");
    movePointer(wayPoint, {2000, 1000});
    EXPECT_EQ(text(wayPoint, "Text2"), "Decimal Latitude 51.3333 Longitude 0.25");

    movePointer(wayPoint, {700, 300});
    const QString there = text(wayPoint, "Text1");
    // Scroll values are in map units, so 3000 and 1500 at 15 units a pixel move the picture to
    // (-200, -100).
    scrollBar(wayPoint, "HScroll1")->setValue(3000);
    scrollBar(wayPoint, "VScroll1")->setValue(1500);
    EXPECT_EQ(wayPoint->picture()->pos(), QPoint(-200, -100));
    movePointer(wayPoint, {700, 300});
    EXPECT_EQ(text(wayPoint, "Text1"), there);
}

TEST_F(MapWindowsTest, ScrollRangesFollowResizesExceptWhileMinimised) {
    start(london);
    QMdiSubWindow* frame = window.mdiArea()->activeSubWindow();
    MapWindow* wayPoint = mapWindow(kWayPointWindow);
    wayPoint->zoomToActualSize();
    frame->showNormal();
    frame->resize(800, 600);
    QScrollBar* across = scrollBar(wayPoint, "HScroll1");
    QScrollBar* down = scrollBar(wayPoint, "VScroll1");
    // Sizes are in map units at 15 a pixel. Were the window 780 pixels wide, inner would be 11700
    // and the horizontal maximum 30000 - (11700 - 255) = 18555; the vertical maximum uses 825 in
    // place of 255.
    const int inner = wayPoint->width() * 15;
    EXPECT_EQ(across->maximum(), 2000 * 15 - (inner - 255));
    EXPECT_EQ(down->maximum(), 1000 * 15 - (wayPoint->height() * 15 - 825));

    // While the main window is minimised, a resize of the frame leaves the ranges as they were.
    // After showNormal, the next resize recomputes them from the new width.
    window.showMinimized();
    const int before = across->maximum();
    frame->resize(600, 500);
    EXPECT_EQ(across->maximum(), before);
    window.showNormal();
    frame->resize(700, 500);
    EXPECT_EQ(across->maximum(), 2000 * 15 - (wayPoint->width() * 15 - 255));
}

// Four windows tiled on a 1024 x 700 screen are about 500 pixels wide: the read-outs under a map
// stay inside its window, and each shows its whole text.
TEST_F(MapWindowsTest, TheReadoutsFitANarrowWindow) {
    start(london);
    QMdiSubWindow* frame = window.mdiArea()->activeSubWindow();
    MapWindow* wayPoint = mapWindow(kWayPointWindow);
    // The main window is shown and exposed so the layout really runs. qWaitFor then waits until
    // the map window is within 40 pixels of the frame's width before anything is measured.
    window.resize(1100, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    frame->showNormal();
    for (const int width : {1000, 512}) {
        frame->resize(width, 350);
        ASSERT_TRUE(QTest::qWaitFor([&] { return wayPoint->width() > width - 40; }))
            << wayPoint->width() << " in a frame " << width << " wide";
        // Moving the pointer fills both readouts, so the width checks measure real text.
        movePointer(wayPoint, {10, 10});
        for (const char* name : {"Text1", "Text2"}) {
            auto* box = wayPoint->findChild<QLineEdit*>(name);
            const QRect shown(box->mapTo(wayPoint, QPoint(0, 0)), box->size());
            EXPECT_TRUE(wayPoint->rect().contains(shown)) << name << " at width " << width;
            // The advance of the whole text must fit inside the box's contents at both widths, so
            // none of it is cut off.
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()),
                      box->contentsRect().width())
                << name << " at width " << width;
        }
    }
}

TEST_F(MapWindowsTest, TheMonitorPlotsTheStationsTheEngineHears) {
    start(kNoMap, london);
    action("menuMonitor1")->trigger();
    // A frame from G4ABC-9 via N0DIG-3* and WIDE2-1 at 51.30N 0.15W: 30 of 60 minutes from the
    // west edge and 10 of 20 from the north give pixel (1000, 500), or (15000, 7500) units. This
    // path expects kDigipeatedColour, where the empty path in the new-map test expects
    // kHeardDirectColour.
    emit window.session().link().frameReceived(
        monitorFrame("G4ABC-9", "N0DIG-3*,WIDE2-1", "!5130.00N/00015.00W-Test"));
    auto* monitor = mapWindow(kMonitor1Window);
    ASSERT_NE(monitor, nullptr);
    static_cast<MonitorWindow*>(monitor)->plotStations();
    const auto& labels = monitor->picture()->drawings().labels();
    ASSERT_EQ(labels.size(), 1U);
    EXPECT_EQ(labels.front(), (StationLabel{15000, 7500, "G4ABC-9 ", kDigipeatedColour, "/-"}));
}

// Find Station centres the window it was opened over on the station and rings it; a station off
// that map is named with the windows that show it.
TEST_F(MapWindowsTest, FindStationCentresOnTheStationOrNamesTheMapsThatHoldIt) {
    // The New York map spans one degree each way on 400 x 400 pixels, so K2XYZ at 40.30N 73.30W
    // falls in its middle and on no London map.
    const MapInfo newYork{"41.00.00N", "074.00.00W", "40.00.00N", "073.00.00W", "New York"};
    writeTestMap(maps, "newyork", &newYork, {400, 400});
    start(kNoMap, london);
    action("menuMonitor1")->trigger();
    mapWindows().openMapDialog(kMonitor2Window);
    chooseInDialog("newyork.png");
    emit window.session().link().frameReceived(
        monitorFrame("G4ABC-9", "WIDE2-1", "!5130.00N/00015.00W-"));
    emit window.session().link().frameReceived(
        monitorFrame("K2XYZ", "WIDE2-1", "!4030.00N/07330.00W-"));
    MapWindow* monitor = mapWindow(kMonitor1Window);
    // Monitor1 is made active so that Find Station opens over it rather than over Monitor2, which
    // was opened last.
    window.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(monitor->parentWidget()));

    action("menuFindStation")->trigger();
    FindStationDialog* find = mapWindows().findStationDialog();
    ASSERT_NE(find, nullptr);
    // Lower case still finds G4ABC-9. The centre may miss by 15 / zoom + 1 map units, about one
    // view pixel plus one unit.
    emit find->findRequested(QStringLiteral("g4abc-9"));
    EXPECT_TRUE(find->note().isEmpty());
    EXPECT_NEAR(monitor->viewCentre().x, 15000, 15 / monitor->zoom() + 1);
    EXPECT_NEAR(monitor->viewCentre().y, 7500, 15 / monitor->zoom() + 1);
    EXPECT_TRUE(monitor->picture()->ringShown());

    emit find->findRequested(QStringLiteral("K2XYZ"));
    // K2XYZ is only on Monitor2, which is named by its window title; N0NE was never in any frame.
    EXPECT_EQ(find->note(), "K2XYZ is not on this map. It is on: Monitor2 - New York");
    emit find->findRequested(QStringLiteral("N0NE"));
    EXPECT_EQ(find->note(), "N0NE has not been heard.");
    QTest::keyClick(find, Qt::Key_Escape);
    EXPECT_FALSE(find->isVisible());
}

// The Stations window's Show on Map brings forward a monitor window whose map holds the station,
// centred on it; a station on no open map is said so on the status line.
TEST_F(MapWindowsTest, StationsWindowShowsAStationOnTheMonitorThatHoldsIt) {
    start(kNoMap, london);
    action("menuMonitor1")->trigger();
    MapWindow* monitor = mapWindow(kMonitor1Window);
    emit window.session().link().frameReceived(
        monitorFrame("G4ABC-9", "WIDE2-1", "!5130.00N/00015.00W-"));
    emit window.session().link().frameReceived(
        monitorFrame("K2XYZ", "WIDE2-1", "!4030.00N/07330.00W-"));
    action("menuStations")->trigger();
    StationsWindow* stations = window.groups().stationsWindows().window();
    ASSERT_NE(stations, nullptr);
    EXPECT_EQ(window.mdiArea()->activeSubWindow()->widget(), stations);
    // Sorted by callsign, G4ABC-9 is row 0 and K2XYZ is row 1.
    stations->view()->sortByColumn(static_cast<int>(StationColumn::Callsign), Qt::AscendingOrder);

    stations->view()->setCurrentIndex(stations->view()->model()->index(0, 0));
    stations->showCurrentOnMap();
    EXPECT_EQ(window.mdiArea()->activeSubWindow()->widget(), monitor);
    EXPECT_NEAR(monitor->viewCentre().x, 15000, 15 / monitor->zoom() + 1);
    EXPECT_NEAR(monitor->viewCentre().y, 7500, 15 / monitor->zoom() + 1);
    EXPECT_TRUE(monitor->picture()->ringShown());

    stations->view()->setCurrentIndex(stations->view()->model()->index(1, 0));
    stations->showCurrentOnMap();
    // Monitor2 is never opened in this test, so K2XYZ, which lies on no London map, is on no open
    // monitor map.
    EXPECT_EQ(statusLine(), "K2XYZ is on none of the open monitor maps.");
}

// A click on a station gives its details with the time last heard and, once the own position is
// set (here from a map), the distance and bearing from it; the own station shows on the map.
TEST_F(MapWindowsTest, AStationClickedShowsItsDetailsWithDistanceFromTheOwnPosition) {
    start(kNoMap, london);
    action("menuMonitor1")->trigger();
    emit window.session().link().frameReceived(
        monitorFrame("G4ABC-9", "WIDE2-1", "!5130.00N/00015.00W-"));
    MapWindow* monitor = mapWindow(kMonitor1Window);
    EXPECT_FALSE(monitor->picture()->ownStation().has_value());

    window.session().setMyPosition(51.5, 0.0);
    EXPECT_THAT(home.read("velmora.ini"), HasSubstr("MY_LAT=51.50000\r\n"));
    ASSERT_TRUE(monitor->picture()->ownStation().has_value());
    EXPECT_EQ(monitor->picture()->ownStation()->x, 22500); // 0.75 degrees from the left edge
    // 51.5N is 10 of the 20 minutes down from 51.40N, which is 500 pixels or 7500 units.
    EXPECT_EQ(monitor->picture()->ownStation()->y, 7500);

    // The click names the station with the trailing space the labels carry.
    emit monitor->stationClicked("G4ABC-9 ");
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_THAT(prompt.messages.back(), HasSubstr("\rHeard:     just now"));
    // A quarter of a degree west along 51.5N.
    EXPECT_THAT(prompt.messages.back(), HasSubstr("Distance:  17.4 km, bearing 270 degrees"));

    // In the units chosen in the Stations window, which the configuration file keeps.
    action("menuStations")->trigger();
    auto* units =
        window.groups().stationsWindows().window()->findChild<QComboBox*>("DistanceUnits");
    units->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a choice made by the
    // user, so the test emits it to run the window's handler.
    emit units->activated(1);
    EXPECT_THAT(home.read("velmora.ini"), HasSubstr("DISTANCE_UNITS=MI\r\n"));
    emit monitor->stationClicked("G4ABC-9 ");
    // The same distance in miles: 17.4 km divided by about 1.609 is 10.8.
    EXPECT_THAT(prompt.messages.back(), HasSubstr("Distance:  10.8 mi, bearing 270 degrees"));
}

// Labels of the old map are gone at once, not at the next clearing, and the stations are plotted
// on the new one.
TEST_F(MapWindowsTest, ANewMapTakesTheOldLabelsWithItAndPlotsTheStationsAnew) {
    const MapInfo elsewhere{"50.40.00N", "000.45.00W", "50.20.00N", "000.15.00E", "Elsewhere"};
    const MapInfo wide{"52.00.00N", "001.00.00W", "51.00.00N", "001.00.00E", "Wide"};
    // elsewhere lies a degree south of London, from 50.40N to 50.20N, so 51.30N is off it and no
    // label may remain. wide spans 52N to 51N and 1W to 1E on 400 x 200 pixels.
    writeTestMap(maps, "elsewhere", &elsewhere);
    writeTestMap(maps, "wide", &wide);
    start(kNoMap, london);
    action("menuMonitor1")->trigger();
    emit window.session().link().frameReceived(
        monitorFrame("G4ABC-9", "", "!5130.00N/00015.00W-Test"));
    auto* monitor = static_cast<MonitorWindow*>(mapWindow(kMonitor1Window));
    ASSERT_NE(monitor, nullptr);
    monitor->plotStations();
    ASSERT_EQ(monitor->picture()->drawings().labels().size(), 1U);

    mapWindows().openMapDialog(kMonitor1Window);
    chooseInDialog("elsewhere.png");
    EXPECT_TRUE(monitor->picture()->drawings().labels().empty());

    mapWindows().openMapDialog(kMonitor1Window);
    chooseInDialog("wide.png");
    const auto& labels = monitor->picture()->drawings().labels();
    ASSERT_EQ(labels.size(), 1U);
    // On wide, 0.15W is 0.75 of its 2 degrees from the west edge, which is 150 pixels, and 51.30N
    // is half a degree down, which is 100 pixels. At 15 units a pixel that gives (2250, 1500), and
    // the empty path gives kHeardDirectColour.
    EXPECT_EQ(labels.front(), (StationLabel{2250, 1500, "G4ABC-9 ", kHeardDirectColour, "/-"}));
}

TEST_F(MapWindowsTest, ANewcomerInAFullTableReplacesOneLabelAndOneListLine) {
    start(kNoMap, london);
    action("menuMonitor1")->trigger();
    auto* monitor = static_cast<MonitorWindow*>(mapWindow(kMonitor1Window));
    ASSERT_NE(monitor, nullptr);
    const auto hear = [this](const std::string& from) {
        emit window.session().link().frameReceived(
            monitorFrame(from, "N0DIG-3*", "!5130.00N/00015.00W-Test"));
    };
    // Fills every slot with S0 onward, all at one position and via a starred digipeater.
    for (std::size_t i = 0; i < kStationSlots; ++i) {
        hear("S" + std::to_string(i));
    }
    hear("S0"); // heard again: S1 is now the station heard least recently
    // The station list opens before NEW1 is heard, so it holds a copy from before the replacement
    // until it is opened again.
    action("menuStationList")->trigger();
    hear("NEW1");

    // Clearing first leaves only the labels plotStations draws from the table as it is now.
    monitor->picture()->clearDrawings();
    monitor->plotStations();
    std::vector<std::string> plotted;
    for (const StationLabel& label : monitor->picture()->drawings().labels()) {
        plotted.push_back(label.callsign);
    }
    ASSERT_EQ(plotted.size(), kStationSlots);
    // Labels follow the slots: NEW1 takes the slot S1 held and the rest stay where they were, up
    // to S1000 in slot 1000, so kStationSlots must exceed 1000.
    EXPECT_EQ(plotted[0], "S0 ");
    EXPECT_EQ(plotted[1], "NEW1 ");
    EXPECT_EQ(plotted[2], "S2 ");
    EXPECT_EQ(plotted[1000], "S1000 ");

    auto* form1 = window.findChild<Form1*>(QStringLiteral("Form1"));
    ASSERT_NE(form1, nullptr);
    auto* list = form1->findChild<QListWidget*>(QStringLiteral("List1"));
    // The list still shows S1 until the menu action rebuilds it.
    EXPECT_TRUE(list->item(1)->text().startsWith(QStringLiteral("S1 "))); // the copy it took
    action("menuStationList")->trigger();
    ASSERT_EQ(list->count(), static_cast<int>(kStationSlots));
    EXPECT_TRUE(list->item(1)->text().startsWith(QStringLiteral("NEW1 ")));
    EXPECT_TRUE(list->item(2)->text().startsWith(QStringLiteral("S2 ")));
}

// A BMP header alone: it declares a picture of `size` pixels at 24 bits each, and no pixel
// follows, so a picture too large for any map takes 54 bytes.
void writeBmpHeader(const TempDir& dir, const std::string& name, QSize size) {
    // A 14-byte file header and a 40-byte info header, little-endian as BMP requires: pixel data
    // at offset 54, one plane, 24 bits, no compression and 2835 pixels a metre. The declared size
    // stands with no pixel data behind it.
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << quint32(0) << quint16(0) << quint16(0) << quint32(54); // file size, reserved, data
    out << quint32(40) << qint32(size.width()) << qint32(size.height()) << quint16(1) << quint16(24)
        << quint32(0) << quint32(0) << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    dir.write(name, header.toStdString());
}

// CRC-32 as PNG uses it: reflected polynomial 0xEDB88320, starting from all ones, with the result
// complemented. 0U - (crc & 1U) is all ones when the low bit is set and zero otherwise, so the
// polynomial is XORed in without a branch.
quint32 pngCrc(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
        }
    }
    return ~crc;
}

// The chunks of a PNG of one bit a pixel up to its first, empty, data chunk: the size is
// declared, no pixel is there.
void writeOneBitPngHeader(const TempDir& dir, const std::string& name, QSize size) {
    // The eight-byte PNG signature, followed by chunks of big-endian length (QDataStream's default
    // order), type, data, and the CRC of type and data together.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const auto chunk = [&png](const char* type, const QByteArray& data) {
        QByteArray typed = QByteArray(type) + data;
        QDataStream out(&png, QIODevice::Append);
        out << quint32(data.size());
        out.writeRawData(typed.constData(), static_cast<int>(typed.size()));
        out << pngCrc(typed);
    };
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    // Bit depth 1, colour type 3 (palette), then compression, filter and interlace all 0. PLTE
    // gives black and white, IDAT is empty, and no IEND follows.
    out << quint32(size.width()) << quint32(size.height()) << quint8(1) << quint8(3) << quint8(0)
        << quint8(0) << quint8(0); // one bit a pixel, of a palette
    chunk("IHDR", header);
    chunk("PLTE", QByteArray("\0\0\0\xff\xff\xff", 6));
    chunk("IDAT", {});
    dir.write(name, png.toStdString());
}

TEST_F(MapWindowsTest, APictureTooLargeForAMapWindowIsRefusedWithItsSize) {
    writeBmpHeader(maps, "huge.bmp", {40000, 40000});
    writeBmpHeader(maps, "over.bmp", {16385, 16384}); // a map window holds 16384 x 16384
    writeOneBitPngHeader(maps, "mono.png", {20000, 20000});
    for (const char* name : {"huge", "over", "mono"}) {
        writeCalibration(maps, name, kLondonInfo);
    }
    const std::string huge = (maps.path() / "huge.bmp").string();
    // Sizes count four bytes a pixel, rounded up to whole MB: 40000 x 40000 x 4 = 6,400,000,000
    // bytes, and divided by 1,048,576 that is 6103.5, shown as 6104.
    const std::string hugeSize =
        "40000 x 40000 pixels, 6104 MB once decoded, over the 1024 MB a map window can hold";
    start(huge); // remembered from a machine that read it, say
    EXPECT_EQ(statusLine().toStdString(), "Map picture too large: " + huge + " is " + hugeSize);
    EXPECT_TRUE(dialogShown());
    MapWindow* wayPoint = mapWindow(kWayPointWindow);
    EXPECT_FALSE(wayPoint->picture()->hasPicture());

    // The preview names the size in place of the corners, which are not the trouble.
    const std::pair<QString, std::string> previews[] = {
        {"over.bmp", "16385 x 16384 pixels, 1025 MB once decoded"},
        {"mono.png", "20000 x 20000 pixels, 1526 MB once decoded"},
        {"huge.bmp", "40000 x 40000 pixels, 6104 MB once decoded"},
    };
    // 16385 x 16384 x 4 bytes is 1024.06 MB, shown as 1025, just over the 1024 MB that 16384 x
    // 16384 fills. The one-bit mono.png still counts four bytes a pixel: 20000 x 20000 x 4 is
    // 1525.9 MB, shown as 1526.
    for (const auto& [name, size] : previews) {
        dialogList()->setCurrentRow(static_cast<int>(listed().indexOf(name)));
        EXPECT_EQ(dialogInfo().toStdString(),
                  "Map picture too large: " + size + ", over the 1024 MB a map window can hold");
    }
    // Choosing the refused picture keeps the dialog open and the window empty; london.png then
    // loads as usual.
    chooseInDialog("huge.bmp");
    EXPECT_EQ(statusLine().toStdString(), "Map picture too large: " + huge + " is " + hugeSize);
    EXPECT_TRUE(dialogShown()) << "open for another choice";
    EXPECT_FALSE(wayPoint->picture()->hasPicture());
    EXPECT_EQ(wayPoint->windowTitle(), "WayPoint");

    chooseInDialog("london.png");
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(wayPoint->picture()->picture().size(), QSize(2000, 1000));
}

// Over the 128 MB Qt's readers take by themselves, as they count it (four bytes a pixel), though
// a picture of one bit a pixel decodes to 4.5 MB.
TEST_F(MapWindowsTest, APictureOverQtsOwnLimitPreviewsAndLoads) {
    // 6000 x 6000 at four bytes a pixel is 144,000,000 bytes, about 137 MB, over the 128 MB. At
    // one bit a pixel, 750 bytes a row come to 4.5 MB.
    QImage picture(6000, 6000, QImage::Format_Mono);
    picture.fill(1);
    ASSERT_TRUE(picture.save(QString::fromStdString((maps.path() / "large.png").string())));
    writeCalibration(maps, "large", kLondonInfo);
    start();
    dialogList()->setCurrentRow(static_cast<int>(listed().indexOf("large.png")));
    EXPECT_EQ(dialogInfo(), "London test    [ 51.40.00N <> 000.45.00W     51.20.00N <> "
                            "000.15.00E]");
    // A preview pixmap is present, so the preview also reads past Qt's limit.
    EXPECT_FALSE(dialog()->findChild<QLabel*>("Image1")->pixmap().isNull());

    chooseInDialog("large.png");
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(mapWindow(kWayPointWindow)->picture()->picture().size(), QSize(6000, 6000));
    EXPECT_THAT(statusLine().toStdString(), Not(HasSubstr("Map picture")));
}

// A file that ends early shows what it holds (Qt's readers fill the rest and report nothing),
// and the status line says so; a whole one says nothing.
struct PictureFile {
    const char* name;
    const char* format;
    bool cut; // to its first half
};

// Each PictureFile runs the whole MapWindowsTest fixture, with a maps folder of its own.
class PictureFileTest : public MapWindowsTest, public ::testing::WithParamInterface<PictureFile> {};

TEST_P(PictureFileTest, AFileCutShortLoadsAndTheStatusLineSaysItIsIncomplete) {
    const PictureFile& file = GetParam();
    QImage picture(400, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) { // detail all the way down: no run of one colour
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x % 256, (x * y) % 256, y % 256));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, file.format));
    // Half the file is kept; the expected picture is still 400 x 200, the size the file declares.
    if (file.cut) {
        bytes.truncate(bytes.size() / 2);
    }
    maps.write(file.name, bytes.toStdString());
    // The calibration is named after the stem, cut or whole, so that it matches the picture.
    writeCalibration(maps, std::filesystem::path(file.name).stem().string(), kLondonInfo);
    const std::string path = (maps.path() / file.name).string();
    start(path);

    EXPECT_EQ(mapWindow(kWayPointWindow)->picture()->picture().size(), QSize(400, 200));
    EXPECT_EQ(mapWindow(kWayPointWindow)->windowTitle(), "WayPoint - London test");
    const std::string incomplete = "Map picture incomplete, its file ends early: " + path;
    if (file.cut) {
        EXPECT_EQ(statusLine().toStdString(), incomplete);
    } else {
        EXPECT_THAT(statusLine().toStdString(), Not(HasSubstr("Map picture")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    MapWindowsTest, PictureFileTest,
    ::testing::Values(PictureFile{"cut.jpg", "JPEG", true}, PictureFile{"whole.jpg", "JPEG", false},
                      PictureFile{"cut.bmp", "BMP", true}, PictureFile{"whole.bmp", "BMP", false}),
    [](const auto& info) {
        // Builds test names such as CutJPEG and WholeBMP from letters only, as gtest parameter
        // names must be.
        return std::string(info.param.cut ? "Cut" : "Whole") + info.param.format;
    });

} // namespace
} // namespace velmora::testing
