// A frame from the radio and a line from APRS-IS take the same way: reception records it, the
// traffic window shows it, and the history keeps what reception recorded, tagged with its source.
#include "app/main_window_fixture.h"
#include "core/history/history_database.h"
#include "core/station/station_context.h"
#include "gui/history/history_keeper.h"
#include "gui/link/aprs_is_link.h"
#include "gui/link/engine_link.h"
#include "gui/lists/traffic_window.h"
#include "support/monitor_texts.h"

#include <QListView>

namespace velmora::testing {
namespace {

// One route a frame can come in by, with what the history and the traffic window should show for
// it.
struct FrameSource {
    const char* name;
    HeardThrough through;
    TrafficDirection direction;
    const char* trafficMark; // how the traffic window's line says where it came from
};

// The same frame goes through each source in turn, so the two cases differ only in how it arrives.
const FrameSource kFrameSources[] = {
    {"radio", HeardThrough::Radio, TrafficDirection::Received, " RX 1 "},
    {"internet", HeardThrough::Internet, TrafficDirection::Internet, " IS "},
};

using FrameDispatcherTest = MainWindowTest;

TEST_F(FrameDispatcherTest, EachSourceIsRecordedThenShownThenKept) {
    for (const FrameSource& source : kFrameSources) {
        SCOPED_TRACE(source.name);
        // A fresh home for each source keeps the first case's history out of the second, which
        // lets both expect exactly one record.
        TempDir caseHome;
        caseHome.write("velmora.ini", "CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=1\r\n");
        MDIForm1 station{caseHome.path(), kDefaultMaps, prompt, clock};
        // Ending the program is replaced with a callback that does nothing.
        station.session().setEndProgram([](int) {});
        station.MDIForm_Load();
        const AgwFrame frame = monitorFrameOfTnc2("AB1CD-9>APRS,WIDE2-1:!5130.12N/00007.45W-Test");
        // The frame is emitted straight from the link's signal, so no engine or network is
        // involved.
        if (source.through == HeardThrough::Radio) {
            emit station.session().link().frameReceived(frame);
        } else {
            emit station.session().internetLink().frameReceived(frame);
        }

        EXPECT_TRUE(station.session().station().stations().findStation("AB1CD-9").found);
        // The history is flushed before the database is read.
        station.session().history().flush();
        std::vector<StoredPosition> track;
        std::vector<TrafficRecord> traffic;
        station.session().history().withDatabase([&](HistoryDatabase& db) {
            ASSERT_TRUE(db.track("AB1CD-9", track).ok());
            // Times from 0 to 1<<40 (about 1.1e12 seconds) take in any record written.
            ASSERT_TRUE(db.traffic(0, 1LL << 40, traffic).ok());
        });
        ASSERT_EQ(track.size(), 1u) << "the history keeps the position reception recorded";
        EXPECT_EQ(track[0].through, source.through);
        ASSERT_EQ(traffic.size(), 1u);
        EXPECT_EQ(traffic[0].direction, source.direction);

        station.findChild<QAction*>("menuTraffic")->trigger();
        auto* view = station.findChild<TrafficWindow*>()->view();
        // The test waits for the traffic view to show a row before reading its text.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount() == 1; }));
        EXPECT_TRUE(view->model()->index(0, 0).data().toString().contains(source.trafficMark));
    }
}

} // namespace
} // namespace velmora::testing
