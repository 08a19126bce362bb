// The reception handler over sequences of monitored frames: tables, acks, remote commands.
#include "core/link/ax25_frame.h"
#include "core/station/reception_handler.h"
#include "support/fakes.h"
#include "support/monitor_texts.h"
#include "support/route_fixtures.h"
#include "support/table_lines.h"

#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <random>
#include <tuple>

namespace velmora {
namespace {

using testing::monitorFrame;

// The frame gets only a kind and data. Used for engine answers and raw frames, which are not
// monitor texts.
AgwFrame engineFrame(char kind, const std::string& data) {
    AgwFrame frame;
    frame.kind = kind;
    frame.data = data;
    return frame;
}

// A main window around the handler: own callsign NOCALL-9, the route window open and stopped.
struct Station {
    Settings settings;
    testing::RecordingSender link;
    testing::RecordingErrorLog errors;
    testing::FakeClock clock;
    // Playback sends through the same link as the handler, so replies to remote commands show in
    // link.sent next to the acks.
    Playback playback{clock, link, settings};
    std::vector<std::string> statusLines;
    PlayRemoteRegistration playRemote;
    std::unique_ptr<StationTable> stations = std::make_unique<StationTable>();
    std::unique_ptr<MessageTable> messages = std::make_unique<MessageTable>();
    // Every status text the handler reports is collected, one entry per report.
    ReceptionHandler handler{
        *stations, *messages,
        ReceptionServices{settings, link, errors, clock,
                          [this](const std::string& text) { statusLines.push_back(text); }}};

    Station() {
        settings.ownCallsign = "NOCALL-9";
        testing::listRoute(playback, {"Home", "Bridge", "Harbour"});
        // The registration is kept as a member so that remote commands stay routed to this
        // playback until end() is called or it is replaced.
        playRemote = handler.registerPlayRemote(playback);
    }

    void receive(const std::vector<AgwFrame>& frames) {
        for (const auto& frame : frames) {
            handler.handleFrame(frame);
        }
    }
    std::vector<std::string> stationLines() const { return testing::stationLines(*stations); }
    std::vector<std::string> messageLines() const { return testing::messageLines(*messages); }
};

using Lines = std::vector<std::string>;

struct SequenceCase {
    const char* name;
    std::vector<AgwFrame> frames;
    Lines stations;
    Lines messages;
    Lines sent;
    bool playing; // whether the route window's playback runs afterwards
};

// In the expected station lines, the columns are callsign, latitude, longitude, status, heard path
// and comment. "Test" is this report's comment.
const std::string kPosition = "!5130.12N/00007.45W-Test";

// Path rules shown below: once heard direct, a station stays "Heard Direct". A TCPIP path gives
// way to a digipeated one, but a longer path never replaces a shorter one. A frame without a
// position keeps the last position, though it may bring a new comment.
TEST(ReceptionHandler, RecordsFrameSequences) {
    // Message rules shown below: messages to the own callsign are stored and acked on each arrival
    // but stored only once per number. Commands are obeyed only from the own base callsign
    // (NOCALL-7 here) and once per number. WHERE replies with the first waypoint and the clock
    // time. Bulletins and differently cased addressees are never acked.
    const SequenceCase cases[] = {
        {"first position through a digipeater",
         {monitorFrame("AB1CD-9", "WIDE1-1*", kPosition)},
         {"AB1CD-9 |5130.12N|00007.45W||WIDE1-1*|Test"},
         {},
         {},
         {}},
        {"heard direct stays",
         {monitorFrame("AB1CD-9", "WIDE1-1*", kPosition), monitorFrame("AB1CD-9", "", kPosition),
          monitorFrame("AB1CD-9", "RELAY*", kPosition)},
         {"AB1CD-9 |5130.12N|00007.45W||Heard Direct|Test"},
         {},
         {},
         {}},
        {"internet path replaced by a digipeated one",
         {monitorFrame("AB1CD", "TCPIP,WIDE2-1*", kPosition),
          monitorFrame("AB1CD", "RELAY*", kPosition)},
         {"AB1CD |5130.12N|00007.45W||RELAY*|Test"},
         {},
         {},
         {}},
        {"longer path does not replace a shorter one",
         {monitorFrame("AB1CD", "RELAY*", kPosition),
          monitorFrame("AB1CD", "WIDE1-1*,WIDE2-1*", kPosition)},
         {"AB1CD |5130.12N|00007.45W||RELAY*|Test"},
         {},
         {},
         {}},
        {"status-only station",
         {monitorFrame("EF2GH", "WIDE1-1*", ">101500zNet open tonight")},
         {"EF2GH |||Net open tonight|WIDE1-1*|"},
         {},
         {},
         {}},
        {"status opening with a locator places the station, another status keeps it",
         {monitorFrame("EF2GH", "WIDE1-1*", ">IO91WM/- Portable"),
          monitorFrame("EF2GH", "WIDE1-1*", ">Net open tonight")},
         {"EF2GH |5131.25N|00007.50W|Net open tonight|WIDE1-1*|"},
         {},
         {},
         {}},
        {"report without a position keeps the last position and comment",
         {monitorFrame("AB1CD", "", kPosition), monitorFrame("AB1CD", "", "just words")},
         {"AB1CD |5130.12N|00007.45W||Heard Direct|Test"},
         {},
         {},
         {}},
        {"ack from a mobile keeps its position and shows the ack",
         {monitorFrame("AB1CD-9", "WIDE1-1*", kPosition),
          monitorFrame("AB1CD-9", "", ":N0BBB-7  :ackr7")},
         {"AB1CD-9 |5130.12N|00007.45W||Heard Direct|ackr7"},
         {},
         {},
         {}},
        {"rejected position keeps the last one and brings its comment",
         {monitorFrame("AB1CD", "", kPosition),
          monitorFrame("AB1CD", "", "!5130.12N/00007.45X-Moved")},
         {"AB1CD |5130.12N|00007.45W||Heard Direct|Moved"},
         {},
         {},
         {}},
        {"object without a position keeps the object's last one",
         {monitorFrame("AB1CD", "", ";MEETING  *101500z5130.12N/00007.45W-Club"),
          monitorFrame("AB1CD", "", ";MEETING  *101500z5130.12X/00007.45W-Moved")},
         {"MEETING|5130.12N|00007.45W||Heard Direct|Moved"},
         {},
         {},
         {}},
        {"position after a report without one replaces the last",
         {monitorFrame("AB1CD", "", kPosition), monitorFrame("AB1CD", "", "just words"),
          monitorFrame("AB1CD", "", "=3342.77S\\15112.05E&")},
         {"AB1CD |3342.77S|15112.05E||Heard Direct|"},
         {},
         {},
         {}},
        {"object recorded under its name",
         {monitorFrame("AB1CD", "WIDE1-1*", ";MEETING  *101500z5130.12N/00007.45W-Club meeting")},
         {"MEETING|5130.12N|00007.45W||WIDE1-1*|Club meeting"},
         {},
         {},
         {}},
        {"transmitted frames are recorded too",
         {monitorFrame("NOCALL-9", "RELAY,WIDE,WIDE", kPosition, 'T')},
         {"NOCALL-9 |5130.12N|00007.45W||Heard Direct|Test"},
         {},
         {},
         {}},
        {"message to own callsign stored and acked, not obeyed from another base",
         {monitorFrame("AB1CD-9", "", ":NOCALL-9 :Hello{12")},
         {"AB1CD-9 ||||Heard Direct|"},
         {"AB1CD-9 |NOCALL-9|Hello"},
         {":AB1CD-9  :ack12"},
         {}},
        {"repeat stored once and acked twice",
         {monitorFrame("AB1CD-9", "", ":NOCALL-9 :Hello{12"),
          monitorFrame("AB1CD-9", "", ":NOCALL-9 :Hello{12")},
         {"AB1CD-9 ||||Heard Direct|"},
         {"AB1CD-9 |NOCALL-9|Hello"},
         {":AB1CD-9  :ack12", ":AB1CD-9  :ack12"},
         {}},
        {"resent message stored once though another came between, acked each time",
         {monitorFrame("AB1CD-9", "", ":NOCALL-9 :Hello{12"),
          monitorFrame("EF2GH", "", ":NOCALL-9 :Hi{1"),
          monitorFrame("AB1CD-9", "", ":NOCALL-9 :Hello{12"),
          monitorFrame("AB1CD-9", "", ":NOCALL-9 :Bye{13")},
         {"AB1CD-9 ||||Heard Direct|", "EF2GH ||||Heard Direct|"},
         {"AB1CD-9 |NOCALL-9|Hello", "EF2GH |NOCALL-9|Hi", "AB1CD-9 |NOCALL-9|Bye"},
         {":AB1CD-9  :ack12", ":EF2GH    :ack1", ":AB1CD-9  :ack12", ":AB1CD-9  :ack13"},
         {}},
        {"bulletin without a number stored again once another came between",
         {monitorFrame("AB1CD", "", ":BLN1     :Net tonight"),
          monitorFrame("AB1CD", "", ":BLN1     :Net tonight"),
          monitorFrame("EF2GH", "", ":BLN2     :Swap meet"),
          monitorFrame("AB1CD", "", ":BLN1     :Net tonight")},
         {"AB1CD ||||Heard Direct|", "EF2GH ||||Heard Direct|"},
         {"AB1CD |BLN1|Net tonight", "EF2GH |BLN2|Swap meet", "AB1CD |BLN1|Net tonight"},
         {},
         {}},
        {"remote command obeyed once per number",
         {monitorFrame("NOCALL-7", "", ":NOCALL-9 :PLAY{3"),
          monitorFrame("NOCALL-7", "", ":NOCALL-9 :PLAY{3"),
          monitorFrame("NOCALL-7", "", ":NOCALL-9 :WHERE{4")},
         {"NOCALL-7 ||||Heard Direct|"},
         {"NOCALL-7 |NOCALL-9|PLAY", "NOCALL-7 |NOCALL-9|WHERE"},
         {":NOCALL-7 :ack3", ":NOCALL-7 :Playback Started  14:03:22{3", ":NOCALL-7 :ack3",
          ":NOCALL-7 :ack4", ":NOCALL-7 :Home 14:03:22{4"},
         true},
        {"addressee differing in case neither acked nor obeyed",
         {monitorFrame("NOCALL-7", "", ":nocall-9 :PLAY{3")},
         {"NOCALL-7 ||||Heard Direct|"},
         {"NOCALL-7 |nocall-9|PLAY"},
         {},
         {}},
        {"text beginning with ack neither acked nor obeyed",
         {monitorFrame("NOCALL-7", "", ":NOCALL-9 :Ack{5")},
         {"NOCALL-7 ||||Heard Direct|"},
         {"NOCALL-7 |NOCALL-9|Ack"},
         {},
         {}},
        {"unknown command from own base acked without reply",
         {monitorFrame("NOCALL", "", ":NOCALL-9 :HELLO{7")},
         {"NOCALL ||||Heard Direct|"},
         {"NOCALL |NOCALL-9|HELLO"},
         {":NOCALL   :ack7"},
         {}},
        {"bulletins stored, never acked",
         {monitorFrame("AB1CD", "", ":BLN1     :Club meeting tonight"),
          monitorFrame("AB1CD", "", ":BLN1     :Update{7")},
         {"AB1CD ||||Heard Direct|"},
         {"AB1CD |BLN1|Club meeting tonight", "AB1CD |BLN1|Update"},
         {},
         {}},
        {"engine answers and blank data only reach the status line",
         {engineFrame('R', std::string(8, '\0')), engineFrame('G', "1;Port1 stdin;"),
          engineFrame('U', "   "), engineFrame('T', "")},
         {},
         {},
         {},
         {}},
        {"a blank source is neither counted nor inherited",
         {monitorFrame("", "WIDE1-1*", kPosition),
          monitorFrame("EF2GH", "", ">101500zNet open tonight")},
         {"EF2GH |||Net open tonight|Heard Direct|"},
         {},
         {},
         {}},
    };
    // Each case starts from a fresh Station, so tables, sends and playback carry nothing over from
    // earlier cases.
    for (const auto& c : cases) {
        Station station;
        station.receive(c.frames);
        EXPECT_EQ(station.stationLines(), c.stations) << c.name;
        EXPECT_EQ(station.messageLines(), c.messages) << c.name;
        EXPECT_EQ(station.link.sent, c.sent) << c.name;
        // isPlayEnabled is false while playback runs, so `playing` is compared with its negation.
        EXPECT_EQ(!station.playback.isPlayEnabled(), c.playing) << c.name;
        // In these cases, every frame yields exactly one status line, including engine answers and
        // blank data.
        EXPECT_EQ(station.statusLines.size(), c.frames.size()) << c.name;
        EXPECT_TRUE(station.errors.records.empty()) << c.name;
    }
}

TEST(ReceptionHandler, ShowsEveryFrameOnTheStatusLine) {
    Station station;
    // A version answer whose data holds NUL bytes still goes to the status line byte for byte.
    const AgwFrame version = engineFrame('R', std::string("\x02\0\0\0", 4));
    const AgwFrame heard = monitorFrame("AB1CD-9", "", kPosition);
    station.receive({version, heard});
    EXPECT_EQ(station.statusLines, (Lines{version.data, heard.data}));
}

// Direwolf's answer to the ports request lists the channels it has not set up as invalid.
TEST(ReceptionHandler, ShowsTheEnginesValidPortsInWords) {
    // Port entries are separated by ';' after the leading count. Entries marked INVALID CHANNEL
    // are dropped, and "Port1 " becomes "radio port 1: ".
    Station station;
    const std::string ports = "1;Port1 first soundcard mono;Port2 INVALID CHANNEL;Port3 INVALID "
                              "CHANNEL;";
    // The trailing NUL that ends the engine's answer must not show in the words.
    station.receive({engineFrame('G', ports + '\0')});
    EXPECT_EQ(station.statusLines, Lines{"AGW System radio port 1: first soundcard mono"});
}

// The engine's raw frame ("K") of a UI frame to APRS on port 0: "*" after a digipeater sets its
// has-been-repeated bit.
AgwFrame rawTwin(const std::string& from, const std::vector<std::string>& digipeaters,
                 const std::string& info) {
    // The leading zero byte comes before the encoded AX.25 bytes in the frame data.
    return engineFrame('K', std::string(1, '\0') +
                                writeAx25UiFrame(from, "APRS", digipeaters, info).value());
}

// Direwolf's monitor texts show no used-hop marks; the raw frame before each tells the truth.
TEST(ReceptionHandler, RawTwinsGiveTheTrueHeardPath) {
    // The raw twin's marks decide the path. Unused WIDE hops mean heard direct. With a used-up
    // WIDE2 after a digipeater, the last used hop takes the star. With WIDE2-1 left, the star
    // stays on the digipeater. A missing twin, or a twin from another source, falls back to
    // guessing from the WIDEn-N hops.
    const std::vector<std::tuple<const char*, std::vector<AgwFrame>, std::string>> cases = {
        {"direct with WIDE1-1,WIDE2-1",
         {rawTwin("AB1CD-9", {"WIDE1-1", "WIDE2-1"}, kPosition),
          monitorFrame("AB1CD-9", "WIDE1-1,WIDE2-1", kPosition)},
         "Heard Direct"},
        {"through a digipeater and a used-up WIDE2",
         {rawTwin("AB1CD-9", {"N0DIG-3*", "WIDE2*"}, kPosition),
          monitorFrame("AB1CD-9", "N0DIG-3,WIDE2", kPosition)},
         "N0DIG-3,WIDE2*"},
        {"through a digipeater, WIDE2-1 left",
         {rawTwin("AB1CD-9", {"N0DIG-3*", "WIDE2-1"}, kPosition),
          monitorFrame("AB1CD-9", "N0DIG-3,WIDE2-1", kPosition)},
         "N0DIG-3*"},
        {"raw twin missing: the WIDEn-N guess applies",
         {monitorFrame("AB1CD-9", "WIDE1-1,WIDE2-1", kPosition)},
         "WIDE1-1,WIDE2-1*"},
        {"raw twin of another frame: the guess applies",
         {rawTwin("EF2GH", {"WIDE1-1", "WIDE2-1"}, kPosition),
          monitorFrame("AB1CD-9", "WIDE1-1,WIDE2-1", kPosition)},
         "WIDE1-1,WIDE2-1*"},
        {"wrapped report heard direct from the gateway",
         {rawTwin("AB1CD-9", {"WIDE2-1"}, "}EF2GH>APRS,TCPIP,AB1CD-9*:" + kPosition),
          monitorFrame("AB1CD-9", "WIDE2-1", "}EF2GH>APRS,TCPIP,AB1CD-9*:" + kPosition)},
         "Heard Direct"},
    };
    for (const auto& [name, frames, path] : cases) {
        Station station;
        station.receive(frames);
        // One station only, even for the wrapped report that names EF2GH inside.
        ASSERT_EQ(station.stations->stationCount(), 1) << name;
        EXPECT_EQ((*station.stations)[0].path, path) << name;
        // Raw frames are bytes for the path, not texts for the status line.
        EXPECT_EQ(station.statusLines, Lines{frames.back().data}) << name;
        EXPECT_TRUE(station.errors.records.empty()) << name;
    }
}

// Once the registration is ended, the handler has no playback. PLAY is still acked, but playback
// stays stopped.
TEST(ReceptionHandler, RemoteCommandsNeedTheRouteWindowOpen) {
    Station station;
    station.playRemote.end();
    EXPECT_FALSE(station.handler.playRemote());
    station.receive({monitorFrame("NOCALL-7", "", ":NOCALL-9 :PLAY{3")});
    EXPECT_EQ(station.link.sent, Lines{":NOCALL-7 :ack3"});
    EXPECT_TRUE(station.playback.isPlayEnabled());

    // After registering again, a command with a new number starts playback.
    station.playRemote = station.handler.registerPlayRemote(station.playback);
    station.receive({monitorFrame("NOCALL-7", "", ":NOCALL-9 :PLAY{4")});
    EXPECT_FALSE(station.playback.isPlayEnabled());
}

// Registering a second playback deactivates the first registration. Ending the first must leave
// the second in force, so PLAY starts the newer playback and not the older one.
TEST(ReceptionHandler, ANewerRouteWindowReplacesTheOlderOne) {
    Station station;
    Playback newer{station.clock, station.link, station.settings};
    testing::listRoute(newer, {"Quay"});
    {
        const PlayRemoteRegistration second = station.handler.registerPlayRemote(newer);
        EXPECT_FALSE(station.playRemote.active());
        station.playRemote.end(); // the older window going must not end the newer one's
        station.receive({monitorFrame("NOCALL-7", "", ":NOCALL-9 :PLAY{3")});
        EXPECT_FALSE(newer.isPlayEnabled());
        EXPECT_TRUE(station.playback.isPlayEnabled());
    }
    // When the newer registration goes out of scope, the handler is left with no playback at all.
    EXPECT_FALSE(station.handler.playRemote());
}

// Once the handler's scope ends, the kept registration reports inactive. It is then destroyed
// after the handler, at the end of the test.
TEST(ReceptionHandler, ARegistrationOutlivingItsHandlerEndsQuietly) {
    Station station;
    PlayRemoteRegistration kept;
    {
        StationTable stations;
        MessageTable messages;
        ReceptionHandler handler(stations, messages,
                                 {station.settings, station.link, station.errors, station.clock,
                                  [](const std::string&) {}});
        kept = handler.registerPlayRemote(station.playback);
        EXPECT_TRUE(kept.active());
    }
    EXPECT_FALSE(kept.active());
}

// The sender is trimmed of blanks and the text is cut at the first carriage return, so "ackAB\r"
// is recorded as "ackAB".
struct RecordingAnswers : MessageAnswerListener {
    Lines answers;
    void answerReceived(std::string_view from, std::string_view addressee,
                        std::string_view text) override {
        answers.push_back(std::string(trimBlanks(from)) + ">" + std::string(addressee) + ":" +
                          std::string(text.substr(0, text.find('\r'))));
    }
};

// Only texts to exactly NOCALL-9 reach the listener: ack5, REJ6 and "acknowledged". The ack to
// N0CALL does not. Answers are neither stored nor acked; only Hello{8 is stored and acked.
TEST(ReceptionHandler, PassesAcksAndRejectsToTheOwnCallsignOnAndRecordsAsBefore) {
    Station station;
    RecordingAnswers listener;
    station.handler.setAnswerListener(&listener);
    station.receive({monitorFrame("AB1CD-9", "", ":NOCALL-9 :ack5"),
                     monitorFrame("AB1CD-9", "", ":NOCALL-9 :REJ6"),
                     monitorFrame("AB1CD-9", "", ":N0CALL   :ack7"),
                     monitorFrame("AB1CD-9", "", ":NOCALL-9 :Hello{8"),
                     monitorFrame("AB1CD-9", "", ":NOCALL-9 :acknowledged")});
    EXPECT_EQ(listener.answers, (Lines{"AB1CD-9>NOCALL-9:ack5", "AB1CD-9>NOCALL-9:REJ6",
                                       "AB1CD-9>NOCALL-9:acknowledged"}));
    EXPECT_EQ(station.link.sent, Lines{":AB1CD-9  :ack8"});
    EXPECT_EQ(station.messageLines(), Lines{"AB1CD-9 |NOCALL-9|Hello"});
}

TEST(ReceptionHandler, FailingStepsAreLoggedAndTheFrameGoesOn) {
    Station station;
    // The link refuses every send, so the ack fails.
    station.link.accept = false;
    const AgwFrame message = monitorFrame("AB1CD-9", "WIDE1-1*", ":NOCALL-9 :Hello{12");
    station.receive({message});
    ASSERT_EQ(station.errors.records.size(), 1u);
    // The failure is logged once in quoted form, with the frame's data and a CRLF after it. The
    // handler still records the station and stores the message.
    EXPECT_EQ(station.errors.records[0], "\"Ack not sent error:" + message.data + "\"\r\n");
    EXPECT_EQ(station.stationLines(), Lines{"AB1CD-9 ||||WIDE1-1*|"});
    EXPECT_EQ(station.messageLines(), Lines{"AB1CD-9 |NOCALL-9|Hello"});
    // The composer takes the received message's number even though the ack failed.
    EXPECT_EQ(station.handler.composer().lastMessageNumber(), "12");
}

TEST(ReceptionHandler, FailingRemoteCommandIsLoggedWithoutReply) {
    Station station;
    // An empty route makes WHERE fail. The ack still goes out, no reply is sent and one error is
    // logged.
    testing::listRoute(station.playback, {});
    station.playback.play();
    station.receive({monitorFrame("NOCALL-7", "", ":NOCALL-9 :WHERE{3")});
    EXPECT_EQ(station.link.sent, Lines{":NOCALL-7 :ack3"});
    ASSERT_EQ(station.errors.records.size(), 1u);
    // rfind with position 0 checks that the record starts with this text.
    EXPECT_EQ(station.errors.records[0].rfind("\"No waypoint at index -1 error:", 0), 0u);
}

TEST(ReceptionHandler, FullStationTableGivesANewStationTheLeastRecentlyHeardSlot) {
    Station station;
    station.receive({monitorFrame("NOCALL-9", "", kPosition)});
    // The own callsign takes slot 0, and S1 onwards take the following slots, so each Sn sits in
    // slot n.
    for (std::size_t i = 1; i < kStationSlots; ++i) {
        station.receive({monitorFrame("S" + std::to_string(i), "", kPosition)});
    }
    ASSERT_EQ(station.stations->stationCount(), kStationSlots);
    // S1 becomes the most recently heard. The own callsign's slot is not given away, so S2 is now
    // the least recently heard slot that can be taken.
    station.receive({monitorFrame("S1", "WIDE1-1*", "just words")}); // S1 heard again
    // Cleared so that only the next three frames' status lines are compared.
    station.statusLines.clear();

    const AgwFrame newcomer = monitorFrame("NEW1", "RELAY*", ":NOCALL-9 :Hi{1");
    const AgwFrame known = monitorFrame("S1000", "", ">101500zStill here");
    // A blank source is not recorded but still gives its status line.
    const AgwFrame blank = monitorFrame(" ", "", kPosition);
    station.receive({newcomer, known, blank});

    // Slot 0 holds the own callsign and S1 was heard again, so S2's slot went to NEW1.
    EXPECT_EQ(station.stations->stationCount(), kStationSlots);
    EXPECT_EQ(testing::stationLine((*station.stations)[2]), "NEW1 ||||RELAY*|");
    EXPECT_EQ((*station.stations)[0].callsign, "NOCALL-9 ");
    EXPECT_EQ((*station.stations)[1].callsign, "S1 ");
    EXPECT_EQ((*station.stations)[3].callsign, "S3 ");
    EXPECT_FALSE(station.stations->findStation("S2").found);
    EXPECT_EQ(station.stations->findStation("NEW1"), (StationSlot{2, true}));
    // A known station in a full table keeps its slot and position and takes the new status.
    EXPECT_EQ(testing::stationLine((*station.stations)[1000]),
              "S1000 |5130.12N|00007.45W|Still here|Heard Direct|Test");
    EXPECT_EQ(station.messageLines(), Lines{"NEW1 |NOCALL-9|Hi"});
    EXPECT_EQ(station.link.sent, Lines{":NEW1     :ack1"});
    EXPECT_EQ(station.statusLines,
              (Lines{newcomer.data, ReceptionHandler::kStationTableFull, known.data, blank.data}));
    EXPECT_TRUE(station.errors.records.empty());

    // The next newcomer takes S3's slot: NEW1 now counts as heard most recently.
    station.receive({monitorFrame("NEW2", "", kPosition)});
    EXPECT_EQ((*station.stations)[3].callsign, "NEW2 ");
    EXPECT_EQ((*station.stations)[2].callsign, "NEW1 ");
}

TEST(ReceptionHandler, FullMessageTableRecordsAndAcksAMessageToTheOwnCallsign) {
    Station station;
    // One message to the own callsign comes first, then bulletins numbered 1 to kMessageSlots-1
    // fill the table.
    station.receive({monitorFrame("AB1CD", "", ":NOCALL-9 :Keep me{1")});
    for (std::size_t i = 1; i < kMessageSlots; ++i) {
        station.receive({monitorFrame("AB1CD", "", ":BLN1     :" + std::to_string(i))});
    }
    ASSERT_EQ(station.messages->messageCount(), kMessageSlots);
    station.statusLines.clear();

    // The table is full, so Late makes room. The oldest bulletin, "1", goes, and Late is still
    // acked.
    station.receive({monitorFrame("EF2GH", "", ":NOCALL-9 :Late{9")});
    EXPECT_EQ(station.messages->messageCount(), kMessageSlots);
    EXPECT_EQ(station.statusLines.back(), ReceptionHandler::kMessageTableFull);
    EXPECT_EQ(station.link.sent, (Lines{":AB1CD    :ack1", ":EF2GH    :ack9"}));
    // The oldest bulletin went; the message to the own callsign kept its place.
    const MessageTable& messages = *station.messages;
    EXPECT_EQ(testing::messageLine(messages[0]), "AB1CD |NOCALL-9|Keep me");
    EXPECT_EQ(messages[1].message, "2");
    // Everything after "Keep me" moved up one place, so the next-to-last slot holds the last
    // bulletin, 10000.
    EXPECT_EQ(messages[kMessageSlots - 2].message, "10000");
    EXPECT_EQ(testing::messageLine(messages[kMessageSlots - 1]), "EF2GH |NOCALL-9|Late");
    // Two stations: AB1CD and EF2GH.
    EXPECT_EQ(station.stations->stationCount(), 2);
}

// A link that lets the next frame arrive while it sends, as a socket can.
class EventfulSender : public AgwSender {
public:
    ReceptionHandler* handler = nullptr;
    AgwFrame arriving;
    const StationTable* stations = nullptr;
    int stationsSeenDuringSend = -1;
    // On the first send only, the arriving frame is fed into the handler, and the station count is
    // noted at that moment. Clearing the handler pointer stops any further re-entry.
    bool SendAGW(const std::string&) override {
        if (handler != nullptr) {
            handler->handleFrame(arriving);
            stationsSeenDuringSend = stations->stationCount();
            handler = nullptr;
        }
        return true;
    }
};

// A frame that arrives while the ack is being sent is held until the current frame finishes.
TEST(ReceptionHandler, FrameArrivingDuringASendWaitsForTheCurrentOne) {
    Settings settings;
    settings.ownCallsign = "NOCALL-9";
    EventfulSender link;
    testing::RecordingErrorLog errors;
    testing::FakeClock clock;
    auto stations = std::make_unique<StationTable>();
    auto messages = std::make_unique<MessageTable>();
    ReceptionHandler handler(*stations, *messages,
                             {settings, link, errors, clock, [](const std::string&) {}});
    link.handler = &handler;
    link.stations = stations.get();
    link.arriving = monitorFrame("EF2GH", "", kPosition);

    handler.handleFrame(monitorFrame("AB1CD-9", "", ":NOCALL-9 :Hello{1"));

    // Zero stations seen during the send shows two things: the ack goes out before AB1CD-9 is
    // recorded, and EF2GH was not handled inside the send.
    EXPECT_EQ(link.stationsSeenDuringSend, 0);
    // EF2GH was handled afterwards, in arrival order, after AB1CD-9.
    ASSERT_EQ(stations->stationCount(), 2);
    EXPECT_EQ((*stations)[0].callsign, "AB1CD-9 ");
    EXPECT_EQ((*stations)[1].callsign, "EF2GH ");
}

// The slot a report goes to, found the plain way: the first slot up to and including the one at
// stationCount whose callsign equals `from`, both without surrounding blanks.
std::size_t slotByScan(const StationTable& table, const std::string& from) {
    // The slot at stationCount is included so that an empty key can match the first unused slot.
    // The random test counts that as found.
    for (std::size_t i = 0; i <= table.stationCount() && i < kStationSlots; ++i) {
        if (trimBlanks(table[i].callsign) == trimBlanks(from)) {
            return i;
        }
    }
    return table.stationCount();
}

// A fixed seed makes the traffic the same on every run. Sources include a lower-case twin of
// AB1CD-9, a blank callsign and an object named like a station.
TEST(ReceptionHandler, StationSearchAgreesWithAScanOverRandomTraffic) {
    const std::string sources[] = {"AB1CD-9", "AB1CD", "ab1cd-9", "EF2GH", "NOCALL-7", " "};
    const std::string infos[] = {
        kPosition,
        ">101500zNet open",
        ":BLN1     :Club meeting",
        ":NOCALL-9 :Hello{1",
        ";AB1CD    *101500z5130.12N/00007.45W-Object named like a station",
        ";MEETING  *101500z5130.12N/00007.45W-Club",
        "just words",
        "",
    };
    const std::string paths[] = {"", "WIDE1-1*", "TCPIP*", "RELAY*,WIDE2-1*"};
    const std::string keys[] = {"AB1CD-9", "AB1CD", "ab1cd-9", "EF2GH", "NOCALL-7", "MEETING", ""};
    std::mt19937 random(7);
    Station station;
    for (int n = 0; n < 3000; ++n) {
        station.receive(
            {monitorFrame(sources[random() % std::size(sources)],
                          paths[random() % std::size(paths)], infos[random() % std::size(infos)])});
        for (const std::string& key : keys) {
            const StationSlot slot = station.stations->findStation(key);
            ASSERT_EQ(slot.index, slotByScan(*station.stations, key)) << key << " frame " << n;
            // A key counts as found when its slot is a used one. The empty key always counts as
            // found.
            ASSERT_EQ(slot.found, slot.index < station.stations->stationCount() || key.empty())
                << key << " frame " << n;
        }
    }
    // Six entries: the five non-blank sources plus MEETING. The object AB1CD shares the station
    // AB1CD's entry, and the blank source is never counted.
    EXPECT_EQ(station.stations->stationCount(), 6);
}

// Both callsigns are trimmed of blanks and compared up to the first dash, case-sensitively.
// "AB1C-D-7" has the base "AB1C", so it does not match. Two empty callsigns match.
TEST(IsOwnBaseCallsign, ComparesUpToTheFirstDash) {
    struct Case {
        std::string call, own;
        bool expected;
    };
    const Case cases[] = {
        {"AB1CD-7", "AB1CD-9", true},   {"AB1CD", "AB1CD-9", true},
        {"AB1CD-9 ", "AB1CD", true},    {" AB1CD-1", "AB1CD-9", true},
        {"ab1cd-7", "AB1CD-9", false},  {"AB1CDE-7", "AB1CD-9", false},
        {"AB1C-D-7", "AB1CD-9", false}, {"", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isOwnBaseCallsign(c.call, c.own), c.expected) << c.call << " / " << c.own;
    }
}

} // namespace
} // namespace velmora

namespace velmora {
namespace {

// "{MM}AA": the message is numbered MM, recorded and acked as MM; AA acks the own callsign's
// message AA to the sender.
TEST(ReceptionHandler, ReplyAcksAckTheOwnMessageAndTheMessageIsAckedByItsOwnNumber) {
    struct Case {
        const char* text;
        const char* ack; // "" for none
        Lines answers;
    };
    // Hello{12}AB is stored as Hello and acked as 12, and ackAB is passed on as an answer. An
    // empty reply part passes nothing on. To N0CALL, nothing is acked or passed on. In "ack12}AB"
    // the whole text is one answer.
    const Case cases[] = {
        {":NOCALL-9 :Hello{12}AB", ":AB1CD-9  :ack12", {"AB1CD-9>NOCALL-9:ackAB"}},
        {":NOCALL-9 :Hello{12}AB\r", ":AB1CD-9  :ack12", {"AB1CD-9>NOCALL-9:ackAB"}},
        {":NOCALL-9 :Hello{12}", ":AB1CD-9  :ack12", {}},
        {":NOCALL-9 :Hello{12", ":AB1CD-9  :ack12", {}},
        {":N0CALL   :Hello{12}AB", "", {}},
        {":NOCALL-9 :ack12}AB", "", {"AB1CD-9>NOCALL-9:ack12}AB"}},
    };
    for (const Case& c : cases) {
        Station station;
        RecordingAnswers listener;
        station.handler.setAnswerListener(&listener);
        station.receive({monitorFrame("AB1CD-9", "", c.text)});
        // *c.ack is false for an empty string, so cases with no ack expect nothing sent.
        EXPECT_EQ(station.link.sent, *c.ack ? Lines{c.ack} : Lines{}) << c.text;
        EXPECT_EQ(listener.answers, c.answers) << c.text;
        if (*c.ack) {
            EXPECT_EQ(station.messageLines(), Lines{"AB1CD-9 |NOCALL-9|Hello"}) << c.text;
            EXPECT_EQ(station.handler.composer().lastMessageNumber(), "12") << c.text;
        }
    }
}

struct RecordingMessages : ReceivedMessageListener {
    Lines received;
    // Each message is recorded as sender>addressee:text#number. " to me" is added for messages to
    // the own callsign.
    void messageReceived(const ReceivedMessage& m) override {
        received.push_back(std::string(trimBlanks(m.from)) + ">" + std::string(m.addressee) + ":" +
                           std::string(m.text) + "#" + std::string(m.number) +
                           (m.toOwnCallsign ? " to me" : ""));
    }
};

// The resent Hello{12}AB is passed on once, even over another path. A message to another station
// and a bulletin without a number are passed on too. An ack is not passed on as a message.
TEST(ReceptionHandler, PassesEachNewMessageAndBulletinOnOnce) {
    Station station;
    RecordingMessages listener;
    station.handler.setMessageListener(&listener);
    station.receive({monitorFrame("AB1CD-9", "", ":NOCALL-9 :Hello{12}AB"),
                     monitorFrame("AB1CD-9", "WIDE1-1*", ":NOCALL-9 :Hello{12}AB"),
                     monitorFrame("AB1CD-9", "", ":N0CALL   :Hi{3"),
                     monitorFrame("AB1CD-9", "", ":BLN1     :Net at 8"),
                     monitorFrame("AB1CD-9", "", ":NOCALL-9 :ack4")});
    EXPECT_EQ(listener.received, (Lines{"AB1CD-9>NOCALL-9:Hello#12 to me", "AB1CD-9>N0CALL:Hi#3",
                                        "AB1CD-9>BLN1:Net at 8#"}));
}

} // namespace
} // namespace velmora
