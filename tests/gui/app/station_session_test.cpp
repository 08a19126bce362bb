// The station runs without a window: what a link hears reaches the tables, the traffic lines and
// the history, and what the user should see comes out as signals.
#include "core/history/history_database.h"
#include "core/messaging/conversations.h"
#include "core/messaging/message_outbox.h"
#include "core/station/message_router.h"
#include "core/station/station_context.h"
#include "gui/app/station_session.h"
#include "gui/history/history_keeper.h"
#include "gui/link/aprs_is_link.h"
#include "gui/link/engine_link.h"
#include "gui/lists/traffic_window.h"
#include "support/fakes.h"
#include "support/monitor_texts.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QSignalSpy>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using ::testing::IsEmpty;

// The two ways a frame can be heard. Each entry gives a name for the scoped trace, the
// HeardThrough value the history must store for it, and its own callsign so the two frames land as
// separate stations, tracks and traffic rows.
struct HeardSource {
    const char* name;
    HeardThrough through;
    const char* callsign;
};

const HeardSource kHeardSources[] = {
    {"radio", HeardThrough::Radio, "AB1CD-9"},
    {"internet", HeardThrough::Internet, "EF2GH-7"},
};

TEST(StationSessionTest, HeardFramesReachTablesTrafficAndHistoryWithNoWidget) {
    TempDir home;
    // A route folder that cannot be made: start-up goes on with a note.
    home.write("velmora.ini", "CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=1\r\n");
    // A plain file named WayPoints takes the route folder's place, so making that folder fails.
    // The single note counted after going on air comes from this.
    home.write("WayPoints", "a file in the route folder's place");
    ScriptedPrompt prompt;
    FakeClock clock;
    // Counting widgets before the session exists lets the last checks prove that loading, going on
    // air and hearing frames made no widget.
    const qsizetype widgetsBefore = QApplication::allWidgets().size();
    StationSession session(home.path(), "/usr/share/velmora/maps", prompt, clock);
    std::vector<int> endCodes;
    // Ending the program is replaced by recording the exit code, and the test expects no code at
    // all.
    session.setEndProgram([&](int code) { endCodes.push_back(code); });
    QSignalSpy notes(&session, &StationSession::note);
    QSignalSpy passing(&session, &StationSession::passingText);
    MessageOutbox outbox(clock, session.messageRouter());
    Conversations conversations(clock, outbox.schedule().sends());
    // The outbox and the conversations are built on the session's own router and clock and handed
    // to it here. They must outlive the session's hold on them.
    session.keepWindowState({outbox, conversations, nullptr, {}, [] { return false; }});

    // Start-up runs in this order: the application folder is noted, the configuration is loaded,
    // then the loaded settings go on air.
    session.noteApplicationDir();
    ASSERT_TRUE(session.loadConfiguration());
    session.goOnAir(session.settings());
    EXPECT_EQ(notes.count(), 1) << "the route folder's note";
    for (const HeardSource& source : kHeardSources) {
        SCOPED_TRACE(source.name);
        // monitorFrameOfTnc2 wraps TNC2 text as an AGW monitor frame. The same position text is
        // sent down the radio link or the internet link.
        const AgwFrame frame = monitorFrameOfTnc2(std::string(source.callsign) +
                                                  ">APRS,WIDE2-1:!5130.12N/00007.45W-Test");
        if (source.through == HeardThrough::Radio) {
            emit session.link().frameReceived(frame);
        } else {
            emit session.internetLink().frameReceived(frame);
        }
        EXPECT_TRUE(session.station().stations().findStation(source.callsign).found);
        // The history is flushed before the database is read, so the position just heard can be
        // found in it.
        session.history().flush();
        std::vector<StoredPosition> track;
        session.history().withDatabase(
            [&](HistoryDatabase& db) { ASSERT_TRUE(db.track(source.callsign, track).ok()); });
        ASSERT_EQ(track.size(), 1u);
        EXPECT_EQ(track[0].through, source.through);
    }
    // Traffic is flushed before counting, and two rows means one per heard frame.
    session.traffic().flush();
    EXPECT_EQ(session.traffic().rowCount(), 2);
    // At least two, not exactly two, because other texts may also pass on the status line.
    EXPECT_GE(passing.count(), 2) << "each frame passes on the status line";
    EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);
    EXPECT_THAT(endCodes, IsEmpty());
    EXPECT_THAT(prompt.messages, IsEmpty());
    session.releaseWindowState(); // before the outbox and the conversations go
}

} // namespace
} // namespace velmora::testing
