// The route windows in the program: route building on the WayPoint window opened at start-up,
// its "Open a WayPoints File" button, remote control while the route window is open, and the
// main window closing them all.
#include "app/main_window_fixture.h"
#include "core/station/station_context.h"
#include "gui/maps/map_picture.h"
#include "gui/maps/map_windows.h"
#include "gui/maps/waypoint_window.h"
#include "gui/route/route_builder.h"
#include "gui/route/route_windows.h"
#include "route_fixture.h"

#include <QCloseEvent>
#include <QToolButton>

namespace velmora::testing {
namespace {

// Writes a test map picture and its .inf file into a temporary maps folder. The configuration
// names that picture as the last WayPoint map, so MDIForm_Load opens the WayPoint window on it.
class MainWindowRoutes : public MainWindowTest {
protected:
    TempDir maps;

    MainWindowRoutes() {
        const std::string picture = (maps.path() / "test.png").string();
        testMapImage().save(QString::fromStdString(picture));
        maps.write("test.inf", "52.00.00N,002.00.00W\r\n51.00.00N,000.00.00E\r\nTest\r\n");
        writeConfig("CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=1\r\nMAPS_DIR=" + maps.path().string() +
                    "\r\nLAST_WAYPOINT_MAP=" + picture + "\r\n");
        window.MDIForm_Load();
    }

    Form2* wayPoint() { return window.groups().mapWindows().wayPointWindow(); }
    RouteWindows& routes() { return window.groups().routeWindows(); }

    // A move is sent before the press, so the picture sees the pointer at the point before the
    // button goes down. This is also the path the rubber band follows.
    void click(Qt::MouseButton button, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(wayPoint()->picture(), &move);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, button, button, Qt::NoModifier);
        QApplication::sendEvent(wayPoint()->picture(), &press);
    }
};

TEST_F(MainWindowRoutes, WayPointWindowBuildsRoutesIntoTheRouteWindow) {
    ASSERT_NE(wayPoint(), nullptr);
    EXPECT_NE(wayPoint()->findChild<RouteBuilder*>(), nullptr);
    // The answers are the starting name, the destination name and the travelling time in minutes,
    // in the order the builder asks.
    prompt.textAnswers = {"Ash", "Bay", "5"};
    click(Qt::LeftButton, {20, 20});
    click(Qt::LeftButton, {80, 20});
    // A right click on the last point hands the route over instead of adding a point.
    click(Qt::RightButton, {80, 20});
    Form4* form4 = routes().routeWindow();
    ASSERT_NE(form4, nullptr);
    // The route window sits in a QMdiSubWindow. That sub-window's parent is the MDI area's
    // viewport, so the third parent up is the area itself.
    EXPECT_EQ(form4->parentWidget()->parentWidget()->parentWidget(), window.mdiArea());
    EXPECT_EQ(form4->windowTitle(), "Destination Information - Ash to Bay");
    // Opening the route window registers it for remote control.
    EXPECT_TRUE(window.session().station().reception().playRemote());
    // One leg, from the first point to the second, stays drawn on the map.
    EXPECT_EQ(wayPoint()->picture()->lines().size(), 1u);
}

TEST_F(MainWindowRoutes, OpenAWayPointsFileButtonOpensTheDialogOnTheRouteDirectory) {
    // The file is written into the directory the station reports for waypoints, which is where the
    // dialog lists files from.
    std::ofstream(std::filesystem::path(window.session().station().wayPointDir()) / "trip.WAY")
        << " 51.5 -.1  0 Home\r\n";
    wayPoint()->findChild<QToolButton*>("Command2")->click();
    Form5* form5 = routes().openWayPointsDialog();
    ASSERT_NE(form5, nullptr);
    EXPECT_TRUE(form5->isVisible());
    EXPECT_EQ(lines(form5->findChild<QListWidget*>("List1")), std::vector<std::string>{"trip.WAY"});
}

TEST_F(MainWindowRoutes, ClosingTheMainWindowClosesTheDialogAndTheRouteWindow) {
    wayPoint()->findChild<QToolButton*>("Command2")->click();
    // A QPointer goes null when the dialog is deleted, which the check after deleteClosedWindows
    // relies on.
    QPointer<Form5> form5 = routes().openWayPointsDialog();
    // Playing registers the route window for remote control, so the close can be seen to end that
    // registration.
    routes().showRouteWindow().play();
    ASSERT_TRUE(window.session().station().reception().playRemote());
    QCloseEvent close;
    QApplication::sendEvent(&window, &close);
    EXPECT_TRUE(close.isAccepted());
    // Closed windows are deleted only here, so the pointers can be checked afterwards.
    deleteClosedWindows();
    EXPECT_TRUE(form5.isNull());
    EXPECT_EQ(routes().routeWindow(), nullptr);
    EXPECT_FALSE(window.session().station().reception().playRemote());
}

} // namespace
} // namespace velmora::testing
