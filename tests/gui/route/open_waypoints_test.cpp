// The Open WayPoints dialog: the sorted list of route files, the summary of a clicked file, the
// loading message, and the hand-over of a double-clicked route.
#include "route_fixture.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>

namespace velmora {
namespace {

// Three waypoints, Home, Mill and Quay, with 0, 5 and 4 in the third column.
constexpr const char* kHomeMillQuay =
    " 51.5 -.1  0 Home\r\n 51.6 -.2  5 Mill\r\n 51.7 -.3  4 Quay\r\n";

// Lays out route files that read whole, partly or not at all, plus one non-route file. It then
// opens the dialog on them.
class OpenWayPoints : public testing::RouteWindowsTest {
protected:
    OpenWayPoints() {
        wayPointDir.write("b.WAY", kHomeMillQuay);
        wayPointDir.write("A.way", " 51 -1  0 Start\r\n");
        // The second line's time is not a number, so reading stops after Start.
        wayPointDir.write("c.WAY", " 51 -1  0 Start\r\n 52 -1  abc Stop\r\n");
        wayPointDir.write("empty.WAY", "");
        // This file lacks the route extension, so it is not listed.
        wayPointDir.write("notes.txt", "not a route");
        routes.openWayPoints();
    }

    Form5* dialog() const { return routes.openWayPointsDialog(); }
    QListWidget* list() const { return control<QListWidget>(dialog(), "List1"); }
    std::string summary() const {
        return control<QLabel>(dialog(), "Label1")->text().toStdString();
    }
};

TEST_F(OpenWayPoints, ListsTheRouteFilesInOrderAndSummarisesAClickedOne) {
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->windowTitle(), "Open WayPoints");
    EXPECT_TRUE(dialog()->isWindow());
    // The lower-case ".way" is listed too, so the extension is matched whatever its case. The
    // files are sorted by name.
    EXPECT_EQ(testing::lines(list()),
              (std::vector<std::string>{"A.way", "b.WAY", "c.WAY", "empty.WAY"}));

    const QRect line = list()->visualItemRect(list()->item(1));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, line.center());
    // The summary names the first and last points. It counts 2 waypoints for three entries, so the
    // start is not counted.
    EXPECT_EQ(summary(), "from Home to Quay using 2 waypoints");
    // A screen reader reads the summary itself.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control<QLabel>(dialog(), "Label1"))
                  ->text(QAccessible::Name)
                  .toStdString(),
              summary());

    // A file that fails to load shows the load-problem message once each. The summary of the last
    // good file stays.
    for (const char* failing : {"c.WAY", "empty.WAY"}) {
        dialog()->List1_Click(failing);
        EXPECT_EQ(summary(), "from Home to Quay using 2 waypoints") << failing;
    }
    EXPECT_EQ(prompt.messages, std::vector<std::string>(2, kWayFileLoadProblem));
    // A single click only summarises; it never opens the route window.
    EXPECT_EQ(form4(), nullptr);
}

// A double click hands the route to the route window and closes the dialog. Save, Command1, is
// hidden because the route came from a file, while Command3 stays shown and enabled.
TEST_F(OpenWayPoints, DoubleClickHandsTheRouteOverWithSaveHidden) {
    const QRect line = list()->visualItemRect(list()->item(1));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, line.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, line.center());
    deleteClosedWindows();
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_NE(form4(), nullptr);
    EXPECT_EQ(form4()->windowTitle(), "Destination Information - Home to Quay");
    // Both lists get one line per waypoint, three for b.WAY.
    EXPECT_EQ(control<QListWidget>(form4(), "List1")->count(), 3);
    EXPECT_EQ(control<QListWidget>(form4(), "List2")->count(), 3);
    EXPECT_TRUE(control(form4(), "Command1")->isHidden());
    EXPECT_FALSE(control(form4(), "Command3")->isHidden());
    EXPECT_TRUE(control(form4(), "Command3")->isEnabled());
}

// Return on the current row opens that route the same way a double click does.
TEST_F(OpenWayPoints, EnterOpensTheSelectedRouteAsADoubleClickDoes) {
    list()->setCurrentRow(1);
    QTest::keyClick(list(), Qt::Key_Return);
    deleteClosedWindows();
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_NE(form4(), nullptr);
    EXPECT_EQ(form4()->windowTitle(), "Destination Information - Home to Quay");
}

TEST_F(OpenWayPoints, DoubleClickOnAFileThatReadNothingLeavesAllAsItIs) {
    // A file with no waypoints opens nothing, and the dialog stays up.
    dialog()->List1_DblClick("empty.WAY");
    EXPECT_EQ(form4(), nullptr);
    EXPECT_TRUE(dialog()->isVisible());

    // Waypoints read before a failure are handed over.
    dialog()->List1_DblClick("c.WAY");
    ASSERT_NE(form4(), nullptr);
    // Only Start was read from c.WAY, so the route runs from Start to Start.
    EXPECT_EQ(form4()->windowTitle(), "Destination Information - Start to Start");
}

// When the window already has its playback buttons hidden for a map route, a file opened over it
// keeps them hidden. Save is hidden as well.
TEST_F(OpenWayPoints, AFileOpenedOverARouteFromTheMapHidesSaveToo) {
    routes.sendRouteToForm4(testing::routeOf({testing::waypoint(51, -1, 0, "Ash")}),
                            RouteWindows::Hide::playbackButtons);
    dialog()->List1_DblClick("b.WAY");
    ASSERT_NE(form4(), nullptr);
    EXPECT_EQ(form4()->windowTitle(), "Destination Information - Home to Quay");
    for (const char* name : {"Command1", "Command3", "Command4", "Command5", "Command6"}) {
        EXPECT_TRUE(control(form4(), name)->isHidden()) << name;
    }
}

} // namespace
} // namespace velmora
