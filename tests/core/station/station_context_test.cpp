// What start-up builds: the handler on the context's tables and error log, and the route
// window's registration for remote commands.
#include "core/station/station_context.h"
#include "support/fakes.h"
#include "support/monitor_texts.h"
#include "support/route_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace velmora {
namespace {

// Builds a monitor frame from `from` with an empty digipeater path and `info` as its data.
AgwFrame messageFrame(const std::string& from, const std::string& info) {
    return testing::monitorFrame(from, "", info);
}

struct Started {
    testing::TempDir home;
    testing::RecordingSender link;
    testing::FakeClock clock;
    std::vector<std::string> statusLines;
    // Declared after home, whose path it takes, so it is built after it; being last, it is also
    // destroyed before the fake link, clock and status lines handed to startReception.
    std::unique_ptr<StationContext> station = std::make_unique<StationContext>(home.path());

    Started() {
        // The own callsign is set before reception starts, because the test frames are addressed
        // to it.
        station->settings().ownCallsign = "NOCALL-9";
        station->startReception(link, clock,
                                [this](const std::string& text) { statusLines.push_back(text); });
    }
};

TEST(StationContext, ReceptionFillsItsTablesAndLogsToTheHomeErrorLog) {
    Started s;
    // A refusing link makes the acknowledgement for message number 12 fail, and that failure is
    // what puts a line in the error log.
    s.link.accept = false;
    const AgwFrame frame = messageFrame("AB1CD-9", ":NOCALL-9 :Hello{12");
    s.station->reception().handleFrame(frame);
    EXPECT_EQ(s.station->stations().stationCount(), 1);
    EXPECT_EQ(s.station->messages().messageCount(), 1);
    EXPECT_EQ(s.station->composer().lastMessageNumber(), "12");
    // The status callback gets the frame's data unchanged.
    EXPECT_EQ(s.statusLines, std::vector<std::string>{frame.data});
    // Each failure is written quoted and ended by CR LF in velmora.err under the home directory.
    EXPECT_EQ(s.home.read("velmora.err"), "\"Ack not sent error:" + frame.data + "\"\r\n");
}

TEST(StationContext, AnErrorLogThatIsAFifoIsSkippedAndNotedOnceOnTheStatusLine) {
    testing::TempDir home;
    // The error log path is made a FIFO before the context is built, so both failed
    // acknowledgements meet it.
    ASSERT_EQ(mkfifo((home.path() / "velmora.err").c_str(), 0644), 0);
    testing::RecordingSender link;
    link.accept = false;
    testing::FakeClock clock;
    std::vector<std::string> statusLines;
    StationContext station(home.path());
    station.settings().ownCallsign = "NOCALL-9";
    station.startReception(link, clock,
                           [&](const std::string& text) { statusLines.push_back(text); });
    const AgwFrame first = messageFrame("AB1CD-9", ":NOCALL-9 :Hello{12");
    const AgwFrame second = messageFrame("AB1CD-9", ":NOCALL-9 :Again{13");
    station.reception().handleFrame(first);
    station.reception().handleFrame(second);
    const std::string note = "Error log " + (home.path() / "velmora.err").string() +
                             " is not a plain file: failures are not recorded";
    // The note comes right after the first frame's status line and is not repeated after the
    // second.
    EXPECT_EQ(statusLines, (std::vector<std::string>{first.data, note, second.data}));
}

TEST(StationContext, SetPlayRemoteLetsCommandsActOnThePlaybackUntilTheWindowCloses) {
    Started s;
    Playback playback{s.clock, s.link, s.station->settings()};
    testing::listRoute(playback, {"Home"});
    // Registers the playback as the target for remote commands, so a PLAY message from another
    // station to the own callsign is handed to it.
    s.station->setPlayRemote(true, &playback);
    s.station->reception().handleFrame(messageFrame("NOCALL-7", ":NOCALL-9 :PLAY{3"));
    EXPECT_FALSE(playback.isPlayEnabled());

    s.station->setPlayRemote(false, nullptr);
    // Closing the window clears remote play on the reception, so the STOP that follows leaves the
    // playback as PLAY left it.
    EXPECT_FALSE(s.station->reception().playRemote());
    s.station->reception().handleFrame(messageFrame("NOCALL-7", ":NOCALL-9 :STOP{4"));
    EXPECT_FALSE(playback.isPlayEnabled());
}

} // namespace
} // namespace velmora
