// Opening maps: start-up, the Action menu, the Open Map dialog and the remembered maps, and what
// a map window shows once its map is in.
#include "app/main_window_fixture.h"
#include "core/station/station_table.h"
#include "gui/link/engine_link.h"
#include "gui/lists/stations_heard_window.h"
#include "gui/maps/map_picture.h"
#include "gui/maps/map_window.h"
#include "gui/maps/map_windows.h"
#include "gui/maps/monitor_window.h"
#include "gui/maps/open_map_dialog.h"
#include "map_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>

namespace velmora::testing {
namespace {

using ::testing::HasSubstr;

class MapWindowsTest : public MainWindowTest {
protected:
    TempDir maps;
    std::string london = writeTestMap(maps, "london", &kLondonInfo, {2000, 1000});

    void start(const std::string& rememberedWayPointMap = kNoMap,
               const std::string& rememberedMonitor1Map = kNoMap) {
        writeConfig("CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=1\r\nMAPS_DIR=" + maps.path().string() +
                    "\r\nLAST_WAYPOINT_MAP=" + rememberedWayPointMap +
                    "\r\nLAST_MONITOR1_MAP=" + rememberedMonitor1Map + "\r\n");
        window.MDIForm_Load();
    }
    MapWindows& mapWindows() { return window.mapWindows(); }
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
        QListWidgetItem* item = dialogList()->findItems(name, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << name.toStdString();
        dialogList()->setCurrentItem(item);
        emit dialogList()->itemActivated(item);
    }
    MapWindow* mapWindow(std::string_view id) { return mapWindows().window(id); }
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
    EXPECT_EQ(wayPoint->picture()->size(), QSize(2000, 1000));
    EXPECT_THAT(home.read("velmora.ini"), HasSubstr("LAST_WAYPOINT_MAP=" + london + "\r\n"));
    EXPECT_EQ(window.settings().lastWayPointMap, kNoMap) << "used from the next reading on";
    // Scrolled to the horizontal middle of the picture.
    QScrollBar* across = scrollBar(wayPoint, "HScroll1");
    EXPECT_GT(across->maximum(), 1);
    EXPECT_EQ(across->value(), (across->maximum() + 1) / 2);
}

TEST_F(MapWindowsTest, TheActionMenuReopensWithTheMapRememberedAtTheLastReading) {
    start(london, london);
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(mapWindow(kWayPointWindow)->windowTitle(), "WayPoint - London test");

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

    action("menuMonitor2")->trigger(); // reopened: still nothing remembered in memory
    deleteClosedWindows();
    EXPECT_EQ(mapWindow(kMonitor2Window)->windowTitle(), "MONITOR2");
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(window.mdiArea()->subWindowList().size(), 3);
}

TEST_F(MapWindowsTest, AMissingRememberedPictureOpensTheDialogAndSaysWhichFile) {
    const std::string gone = (maps.path() / "gone.png").string();
    start(gone);
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(dialog()->whichWindow(), "WAYPOINT");
    EXPECT_THAT(statusLine().toStdString(), HasSubstr(gone));
}

TEST_F(MapWindowsTest, APreviewFailureBlocksTheDoubleClick) {
    writeTestMap(maps, "uncalibrated", nullptr);
    start();
    chooseInDialog("uncalibrated.png");
    EXPECT_EQ(dialogInfo(), "Problem Loading Map Information");
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(mapWindow(kWayPointWindow)->windowTitle(), "WayPoint");
    EXPECT_THAT(home.read("velmora.ini"), HasSubstr("LAST_WAYPOINT_MAP=<NONE>"));

    dialogList()->setCurrentRow(0); // london.png previews and can be chosen
    EXPECT_EQ(dialogInfo(), "London test    [ 51.40.00N <> 000.45.00W     51.20.00N <> "
                            "000.15.00E]");
}

TEST_F(MapWindowsTest, TheDialogListsPicturesInAnyCaseSortedWithoutRegardToCase) {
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
    movePointer(wayPoint, {0, 0});
    EXPECT_EQ(text(wayPoint, "Text1"), "Latitude 51.40.00N Longitude 000.45.00W");
    EXPECT_EQ(text(wayPoint, "Text2"), "Decimal Latitude 51.6667 Longitude -0.75");
    movePointer(wayPoint, {2000, 1000});
    EXPECT_EQ(text(wayPoint, "Text2"), "Decimal Latitude 51.3333 Longitude 0.25");

    movePointer(wayPoint, {700, 300});
    const QString there = text(wayPoint, "Text1");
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
    frame->showNormal();
    frame->resize(800, 600);
    QScrollBar* across = scrollBar(wayPoint, "HScroll1");
    QScrollBar* down = scrollBar(wayPoint, "VScroll1");
    const int inner = wayPoint->width() * 15;
    EXPECT_EQ(across->maximum(), 2000 * 15 - (inner - 255));
    EXPECT_EQ(down->maximum(), 1000 * 15 - (wayPoint->height() * 15 - 825));

    window.showMinimized();
    const int before = across->maximum();
    frame->resize(600, 500);
    EXPECT_EQ(across->maximum(), before);
    window.showNormal();
    frame->resize(700, 500);
    EXPECT_EQ(across->maximum(), 2000 * 15 - (wayPoint->width() * 15 - 255));
}

TEST_F(MapWindowsTest, TheMonitorPlotsTheStationsTheEngineHears) {
    start(kNoMap, london);
    action("menuMonitor1")->trigger();
    AgwFrame frame;
    frame.kind = 'U';
    frame.data = " 1:Fm G4ABC-9 To APRS Via N0DIG-3*,WIDE2-1 <UI pid=F0 Len=24 PF=0 >[20:51:59]\r"
                 "!5130.00N/00015.00W-Test\r";
    frame.data.push_back('\0');
    emit window.link().frameReceived(frame);
    auto* monitor = mapWindow(kMonitor1Window);
    ASSERT_NE(monitor, nullptr);
    static_cast<MonitorWindow*>(monitor)->plotStations();
    const auto& labels = monitor->picture()->drawings().labels();
    ASSERT_EQ(labels.size(), 1U);
    EXPECT_EQ(labels.front(), (StationLabel{15000, 7500, "G4ABC-9 ", kDigipeatedColour}));
}

// Labels of the old map are gone at once, not at the next clearing, and the stations are plotted
// on the new one.
TEST_F(MapWindowsTest, ANewMapTakesTheOldLabelsWithItAndPlotsTheStationsAnew) {
    const MapInfo elsewhere{"50.40.00N", "000.45.00W", "50.20.00N", "000.15.00E", "Elsewhere"};
    const MapInfo wide{"52.00.00N", "001.00.00W", "51.00.00N", "001.00.00E", "Wide"};
    writeTestMap(maps, "elsewhere", &elsewhere);
    writeTestMap(maps, "wide", &wide);
    start(kNoMap, london);
    action("menuMonitor1")->trigger();
    AgwFrame frame;
    frame.kind = 'U';
    frame.data = " 1:Fm G4ABC-9 To APRS <UI pid=F0 Len=24 PF=0 >[20:51:59]\r"
                 "!5130.00N/00015.00W-Test\r";
    emit window.link().frameReceived(frame);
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
    EXPECT_EQ(labels.front(), (StationLabel{2250, 1500, "G4ABC-9 ", kHeardDirectColour}));
}

TEST_F(MapWindowsTest, ANewcomerInAFullTableReplacesOneLabelAndOneListLine) {
    start(kNoMap, london);
    action("menuMonitor1")->trigger();
    auto* monitor = static_cast<MonitorWindow*>(mapWindow(kMonitor1Window));
    ASSERT_NE(monitor, nullptr);
    const auto hear = [this](const std::string& from) {
        AgwFrame frame;
        frame.kind = 'U';
        frame.data = " 1:Fm " + from + " To APRS Via N0DIG-3* <UI pid=F0 Len=24 PF=0 >" +
                     "[20:51:59]\r!5130.00N/00015.00W-Test\r";
        emit window.link().frameReceived(frame);
    };
    for (std::size_t i = 0; i < kStationSlots; ++i) {
        hear("S" + std::to_string(i));
    }
    hear("S0"); // heard again: S1 is now the station heard least recently
    action("menuStationList")->trigger();
    hear("NEW1");

    monitor->picture()->clearDrawings();
    monitor->plotStations();
    std::vector<std::string> plotted;
    for (const StationLabel& label : monitor->picture()->drawings().labels()) {
        plotted.push_back(label.callsign);
    }
    ASSERT_EQ(plotted.size(), kStationSlots);
    EXPECT_EQ(plotted[0], "S0 ");
    EXPECT_EQ(plotted[1], "NEW1 ");
    EXPECT_EQ(plotted[2], "S2 ");
    EXPECT_EQ(plotted[1000], "S1000 ");

    auto* form1 = window.findChild<Form1*>(QStringLiteral("Form1"));
    ASSERT_NE(form1, nullptr);
    auto* list = form1->findChild<QListWidget*>(QStringLiteral("List1"));
    EXPECT_TRUE(list->item(1)->text().startsWith(QStringLiteral("S1 "))); // the copy it took
    action("menuStationList")->trigger();
    ASSERT_EQ(list->count(), static_cast<int>(kStationSlots));
    EXPECT_TRUE(list->item(1)->text().startsWith(QStringLiteral("NEW1 ")));
    EXPECT_TRUE(list->item(2)->text().startsWith(QStringLiteral("S2 ")));
}

} // namespace
} // namespace velmora::testing
