// The Traffic window: frames from the link appear in order, the view follows new lines only
// while at its end, the filter narrows, and a flood is shown in batches within the ring.
#include "app/main_window_fixture.h"
#include "gui/link/engine_link.h"
#include "gui/lists/traffic_window.h"
#include "support/monitor_texts.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTest>

namespace velmora::testing {
namespace {

// Each test starts with a loaded main window and the Traffic window already opened from the Action
// menu.
class TrafficWindowTest : public MainWindowTest {
protected:
    TrafficWindowTest() {
        writeConfig("CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=1\r\n");
        window.MDIForm_Load();
        action("menuTraffic")->trigger();
        // Stays null if the menu action opened no window, which the first test asserts before
        // anything uses it.
        traffic = window.groups().trafficWindows().window();
    }
    // Frame i carries the text ">frame i", so a test can tell from a row's end which frame it
    // shows.
    void hear(int count, const std::string& from = "AB1CD-9") {
        for (int i = 0; i < count; ++i) {
            emit window.session().link().frameReceived(
                monitorFrame(from, "WIDE1-1", ">frame " + std::to_string(i)));
        }
    }
    QAbstractItemModel* shown() { return traffic->view()->model(); }
    // Lets the event loop run until the lines heard so far are shown.
    bool waitForFlush() {
        // The view's model has to be a QSortFilterProxyModel over a TrafficModel, or this cast
        // gives null.
        auto* lines = qobject_cast<TrafficModel*>(
            qobject_cast<QSortFilterProxyModel*>(shown())->sourceModel());
        // The spy is made after hear() has run; this only works because lines are flushed later,
        // not inside frameReceived, as the flood test checks.
        QSignalSpy flushed(lines, &TrafficModel::flushed);
        return flushed.wait(10000);
    }

    TrafficWindow* traffic = nullptr;
};

TEST_F(TrafficWindowTest, ListsFramesInOrderAndFollowsTheEnd) {
    ASSERT_NE(traffic, nullptr);
    EXPECT_EQ(traffic->windowTitle(), "Traffic");
    hear(3);
    ASSERT_TRUE(waitForFlush());
    ASSERT_EQ(shown()->rowCount(), 3);
    // Row 2 is the third frame heard, i = 2.
    EXPECT_TRUE(shown()->index(2, 0).data().toString().contains(" RX 1 AB1CD-9>APRS,WIDE1-1 "));
    EXPECT_TRUE(shown()->index(2, 0).data().toString().endsWith("| >frame 2"));

    // At 200 pixels high, 200 lines overflow, so the scroll bar gets a range to follow.
    traffic->resize(600, 200);
    hear(200);
    ASSERT_TRUE(waitForFlush());
    QScrollBar* bar = traffic->view()->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum()) << "follows while at the end";
    bar->setValue(0);
    hear(50);
    ASSERT_TRUE(waitForFlush());
    EXPECT_EQ(bar->value(), 0) << "stays put while the user reads above";
}

TEST_F(TrafficWindowTest, TheFilterNarrowsByCallsignOrText) {
    hear(2, "AB1CD-9");
    hear(3, "EF2GH");
    ASSERT_TRUE(waitForFlush());
    // The lowercase text still matches EF2GH's three rows, so the filter ignores case.
    traffic->findChild<QLineEdit*>("Filter")->setText("ef2gh");
    EXPECT_EQ(shown()->rowCount(), 3);
    // Each sender's batch restarts at frame 0, so "frame 1" matches one row from AB1CD-9 and one
    // from EF2GH.
    traffic->findChild<QLineEdit*>("Filter")->setText("frame 1");
    ASSERT_EQ(shown()->rowCount(), 2);

    traffic->view()->selectAll();
    traffic->copySelectedLines();
    const QStringList copied = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    ASSERT_EQ(copied.size(), 2);
    EXPECT_TRUE(copied[0].contains("AB1CD-9") && copied[0].endsWith(">frame 1"));
    EXPECT_TRUE(copied[1].contains("EF2GH") && copied[1].endsWith(">frame 1"));
}

TEST_F(TrafficWindowTest, AFloodIsShownInBatchesAndKeepsTheLastTenThousand) {
    hear(25000);
    EXPECT_EQ(shown()->rowCount(), 0) << "nothing repaints per frame";
    ASSERT_TRUE(waitForFlush());
    // From 25000 frames only the last 10000 are kept, frames 15000 to 24999, so row 0 is frame
    // 15000 and row 9999 is frame 24999.
    ASSERT_EQ(shown()->rowCount(), 10000);
    EXPECT_TRUE(shown()->index(9999, 0).data().toString().endsWith(">frame 24999"));
    EXPECT_TRUE(shown()->index(0, 0).data().toString().endsWith(">frame 15000"));
}

} // namespace
} // namespace velmora::testing
