// The program's history: stop and start again in the same home and the tables, tracks, sent
// messages and message numbers are as they were; with KEEP_HISTORY=OFF nothing is written; a
// history that cannot be written costs one note and nothing else; the File menu's exports.
#include "app/main_window_fixture.h"
#include "core/lists/station_rows.h"
#include "core/station/station_context.h"
#include "gui/history/history_keeper.h"
#include "gui/link/engine_link.h"
#include "gui/lists/list_windows.h"
#include "gui/lists/stations_window.h"
#include "gui/messaging/message_windows.h"
#include "support/monitor_texts.h"
#include "support/table_lines.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <fstream>
#include <memory>
#include <sqlite3.h>

namespace velmora::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Tests feed frames by emitting the link's frameReceived signal themselves, so this configuration
// needs only a callsign and some port.
constexpr const char* kConfig = "CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=1\r\n";

// Each test gets a new TempDir. Two startProgram calls within one test share that home, which is
// what lets the second start find the first one's history.
class HistoryKeeperTest : public ::testing::Test {
protected:
    TempDir home;
    ScriptedPrompt prompt;
    TickingClock clock;
    std::vector<QString> notes;

    // The program started in the home with `config`; `beforeStart` runs before start-up.
    std::unique_ptr<MDIForm1> startProgram(const std::string& config = kConfig,
                                           const std::function<void(MDIForm1&)>& beforeStart = {}) {
        // The ini file is rewritten on every start. A later start with another config, such as
        // KEEP_HISTORY=OFF, therefore takes effect in the same home.
        home.write("velmora.ini", config);
        auto window =
            std::make_unique<MDIForm1>(home.path(), "/usr/share/velmora/maps", prompt, clock);
        // The end-program callback is replaced by one that does nothing, so the test process keeps
        // running.
        window->session().setEndProgram([](int) {});
        window->statusLine().setNoteMilliseconds(0);
        // The hook runs before MDIForm_Load. Limits the tests set, such as retention or max pages,
        // are therefore in place when start-up runs.
        if (beforeStart) {
            beforeStart(*window);
        }
        window->MDIForm_Load();
        return window;
    }

    static std::string statusLabel(MDIForm1& window) {
        return window.statusBar()->findChild<QLabel*>("Label1")->text().toStdString();
    }

    // The TNC2 text becomes a monitor frame and is emitted as the engine link's own signal, so the
    // whole receive path runs without a socket.
    static void receive(MDIForm1& window, const std::string& tnc2) {
        emit window.session().link().frameReceived(monitorFrameOfTnc2(tnc2));
    }

    // There are five frames from three stations. AB1CD-9 is heard at two positions, which makes a
    // two-point track. EF2GH sends a status and a message to NOCALL-9 numbered 12, and GH3IJ sends
    // a bulletin.
    static void hearTraffic(MDIForm1& window) {
        receive(window, "AB1CD-9>APRS,N0DIG-3*,WIDE2-1:!5130.12N/00007.45W-Test");
        receive(window, "EF2GH>APRS:>Net open tonight");
        receive(window, "AB1CD-9>APRS,N0DIG-3*,WIDE2-1:!5131.00N/00008.00W-Moved");
        receive(window, "EF2GH>APRS::NOCALL-9 :Hello{12");
        receive(window, "GH3IJ>APRS::BLN1     :Club meeting");
    }

    // The menu action opens the form. Its List1 rows are then read in display order, so a restart
    // must keep the order as well as the text.
    static QStringList listLines(MDIForm1& window, const char* form, const char* menu) {
        window.findChild<QAction*>(menu)->trigger();
        QStringList lines;
        auto* list = window.findChild<QWidget*>(form)->findChild<QListWidget*>("List1");
        for (int i = 0; i < list->count(); ++i) {
            lines << list->item(i)->text();
        }
        return lines;
    }

    // Each station's track is copied into its own vector, in table order, so the result can still
    // be compared after the window is gone.
    static std::vector<std::vector<TrackPoint>> tracks(MDIForm1& window) {
        const StationTable& table = window.session().station().stations();
        std::vector<std::vector<TrackPoint>> all;
        for (std::uint16_t i = 0; i < table.stationCount(); ++i) {
            const auto track = table.track(i);
            all.emplace_back(track.begin(), track.end());
        }
        return all;
    }
};

TEST_F(HistoryKeeperTest, AfterARestartTheListsTracksAndMessagesAreAsTheyWere) {
    QStringList stations, messages;
    std::vector<std::vector<TrackPoint>> before;
    {
        auto window = startProgram();
        hearTraffic(*window);
        // Two sends take numbers 1 and 2. That is why the outbox's next number and the restored
        // next number are both expected to be 3 after the restart.
        window->groups().messageWindows().outbox().send("EF2GH", "Hello back");
        window->groups().messageWindows().outbox().send("GH3IJ", "See you");
        stations = listLines(*window, "Form1", "menuStationList");
        messages = listLines(*window, "Form7", "menuMessagesReceived");
        before = tracks(*window);
        // Without two points on the first track, comparing the tracks before and after would prove
        // little.
        ASSERT_EQ(before[0].size(), 2u);
    } // quit: what waits is written
    auto window = startProgram();
    EXPECT_EQ(listLines(*window, "Form1", "menuStationList"), stations);
    EXPECT_EQ(listLines(*window, "Form7", "menuMessagesReceived"), messages);
    EXPECT_EQ(tracks(*window), before);
    const MessageOutbox& outbox = window->groups().messageWindows().outbox();
    ASSERT_EQ(outbox.messages().size(), 2u);
    EXPECT_EQ(outbox.messages()[1].addressee, "GH3IJ");
    EXPECT_EQ(outbox.nextNumber(), 3);
    EXPECT_EQ(window->session().history().restoredNextNumber(), 3);
    // A restart from a good history must not raise any prompt message.
    EXPECT_TRUE(prompt.messages.empty());
}

// Each row of the Stations window is as it was before the restart: the comment or status, the
// frames, and all else it shows.
TEST_F(HistoryKeeperTest, AfterARestartTheStationsWindowShowsTheSameRows) {
    // The counts 25, 2, 3 and 4 differ, so each restored row's frame count identifies its station.
    // The test also expects the rows to come back in the order the stations were first heard.
    const struct {
        std::string frame;
        int times;
    } heard[] = {
        {"GM7GDE-9>APRS,WIDE2-1:!5130.12N/00007.45W>090/036/A=001234 Tracking", 25},
        {"VA3EXT>APRS:=5130.12N/00007.45W-PHG5132 Home of the club", 2},
        {"EF2GH>APRS:>Net open tonight", 3},
        {"GH3IJ>APRS:@141234z5130.12N/00007.45W_090/005g010t068r001p002h55b10150", 4},
    };
    std::vector<StationRow> before;
    {
        auto window = startProgram();
        for (const auto& station : heard) {
            for (int i = 0; i < station.times; ++i) {
                receive(*window, station.frame);
            }
        }
        before = stationRows(window->session().station().stations(), std::nullopt);
    }
    auto window = startProgram();
    const std::vector<StationRow> after =
        stationRows(window->session().station().stations(), std::nullopt);
    ASSERT_EQ(after.size(), std::size(heard));
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(heard[i].frame);
        EXPECT_FALSE(after[i].text.empty());
        // For example, GM7GDE-9 must come back with exactly 25 frames.
        EXPECT_EQ(after[i].frames, static_cast<std::uint32_t>(heard[i].times));
        EXPECT_EQ(after[i], before[i]);
    }
}

// A flood of oversized frames: the file stays within its cap as it is written.
TEST_F(HistoryKeeperTest, AFloodOfLongFramesKeepsTheFileWithinItsCap) {
    // Each round receives 200 frames of 14+7600 = 7614 bytes, which is 1,522,800 bytes. That is
    // more than the 1,048,576-byte cap, so every flush has to trim.
    constexpr long long kCap = 1024 * 1024;
    auto window = startProgram(kConfig, [](MDIForm1& w) {
        w.session().history().setRetention({30, kCap});
    });
    const std::filesystem::path file = home.path() / kHistoryFileName;
    for (int second = 0; second < 30; ++second) {
        for (int i = 0; i < 200; ++i) {
            // The repeated letter cycles through a to z with i, so the frames are not all
            // identical.
            receive(*window, "AB1CD-9>APRS:>" + std::string(7600, static_cast<char>('a' + i % 26)));
        }
        // Flushing writes immediately instead of waiting for the timer, so the file size is
        // measured right after a write.
        window->session().history().flush();
        // The history must still be on, so the cap has to be kept by trimming rather than by
        // turning the history off.
        ASSERT_TRUE(window->session().history().isOn());
        ASSERT_LE(static_cast<long long>(std::filesystem::file_size(file)), kCap)
            << "after second " << second;
    }
}

TEST_F(HistoryKeeperTest, WritesAtMostOnceASecondWhileFramesComeIn) {
    auto window = startProgram();
    receive(*window, "AB1CD-9>APRS:!5130.12N/00007.45W-Test");
    std::vector<StoredStation> stored;
    const auto read = [&] {
        // Reads go through the keeper's own database, so they see exactly what it has written.
        window->session().history().withDatabase(
            [&](HistoryDatabase& db) { ASSERT_TRUE(db.stations(stored).ok()); });
    };
    read();
    EXPECT_THAT(stored, IsEmpty()); // not yet: the timer writes
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            read();
            return !stored.empty();
        },
        10 * HistoryKeeper::kWriteMilliseconds));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].key, "AB1CD-9");
}

// The first run stores three stations. The run with KEEP_HISTORY=OFF must neither load them nor
// store ZZ9ZZ. The third start, with the history back on, still finds exactly three.
TEST_F(HistoryKeeperTest, WithKeepHistoryOffNothingIsWrittenOrRestored) {
    {
        auto window = startProgram();
        hearTraffic(*window);
    }
    auto window = startProgram(std::string(kConfig) + "KEEP_HISTORY=OFF\r\n");
    EXPECT_EQ(window->session().station().stations().stationCount(), 0);
    EXPECT_FALSE(window->session().history().isOn());
    receive(*window, "ZZ9ZZ>APRS:>Only in memory");
    // Exporting with the history off yields exactly one prompt message, kHistoryOffNote.
    window->findChild<QAction*>("menuExportStations")->trigger();
    EXPECT_THAT(prompt.messages, ElementsAre(HistoryKeeper::kHistoryOffNote));
    // Destroying the window is where a shutdown write would happen, yet ZZ9ZZ must not reach the
    // file.
    window.reset();
    auto again = startProgram();
    EXPECT_EQ(again->session().station().stations().stationCount(), 3); // ZZ9ZZ was never written
}

TEST_F(HistoryKeeperTest, AHistoryThatCannotBeOpenedIsOneNoteAndTheProgramGoesOn) {
    std::filesystem::create_directory(home.path() / "velmora.db"); // not a file: cannot be opened
    auto window = startProgram();
    EXPECT_FALSE(window->session().history().isOn());
    // The open failure is reported on the status line, not as a prompt. The only prompt message
    // comes from the export.
    EXPECT_THAT(statusLabel(*window), HasSubstr("History off: "));
    receive(*window, "AB1CD-9>APRS:!5130.12N/00007.45W-Test");
    // Stations are still kept in memory while the history is off.
    EXPECT_EQ(window->session().station().stations().stationCount(), 1);
    window->findChild<QAction*>("menuExportStations")->trigger();
    EXPECT_THAT(prompt.messages, ElementsAre(HistoryKeeper::kHistoryOffNote));
}

// A full disk is simulated by SQLite's page limit on the file.
TEST_F(HistoryKeeperTest, AFullDiskEndsTheHistoryWithOneNoteAndKeepsTheTables) {
    // Limiting the database to 24 pages makes 300 frames with 200-byte payloads overflow the file.
    auto window = startProgram(kConfig, [](MDIForm1& w) { w.session().history().setMaxPages(24); });
    ASSERT_TRUE(window->session().history().isOn());
    for (int i = 0; i < 300; ++i) {
        receive(*window, "AB" + std::to_string(i) + ">APRS:>" + std::string(200, 'x'));
    }
    window->session().history().flush();
    EXPECT_FALSE(window->session().history().isOn());
    EXPECT_EQ(statusLabel(*window),
              "History off: the disk is full; the tables are kept in memory only");
    receive(*window, "EF2GH>APRS:>Still heard");
    // 301 stations means the 300 stations from before the failure plus EF2GH, which is received
    // after the history is off.
    EXPECT_EQ(window->session().station().stations().stationCount(), 301);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(HistoryKeeperTest, ACorruptFileIsSetAsideWithANoteAndANewHistoryStarts) {
    // These 4096 bytes of one repeated value do not form a database the history can read.
    const std::string damaged(4096, '\x5A');
    home.write("velmora.db", damaged);
    auto window = startProgram();
    EXPECT_TRUE(window->session().history().isOn());
    EXPECT_THAT(statusLabel(*window), HasSubstr("History: velmora.db was damaged; it was set "
                                                "aside as velmora.db.corrupt-2026-12-12"));
    // The set-aside file holds exactly the damaged bytes, so it was moved, not rewritten.
    EXPECT_EQ(home.read("velmora.db.corrupt-2026-12-12"), damaged);
    receive(*window, "AB1CD-9>APRS:!5130.12N/00007.45W-Test");
    window.reset();
    // The fresh start after this one finds AB1CD-9, so the new history was written.
    EXPECT_EQ(startProgram()->session().station().stations().stationCount(), 1);
}

// A history without one of its tables no longer turns the history off: the stations and the
// traffic it holds come back, and only what was lost is missing.
TEST_F(HistoryKeeperTest, AHistoryMissingATableRestoresWhatItHolds) {
    {
        auto window = startProgram();
        hearTraffic(*window);
    }
    const auto file = home.path() / kHistoryFileName;
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    // The stations and traffic tables are left in place. Only the messages and counters tables are
    // removed.
    ASSERT_EQ(
        sqlite3_exec(raw, "DROP TABLE messages; DROP TABLE counters", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(raw);
    auto window = startProgram();
    EXPECT_TRUE(window->session().history().isOn());
    EXPECT_EQ(window->session().station().stations().stationCount(), 3);
    EXPECT_EQ(tracks(*window)[0].size(), 2u);
    // The note can come after start-up, so the label is polled for up to 30 s.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return statusLabel(*window).find("carried into the new history") != std::string::npos;
        },
        30000))
        << statusLabel(*window);
    std::vector<TrafficRecord> traffic;
    window->session().history().withDatabase(
        [&](HistoryDatabase& db) { ASSERT_TRUE(db.traffic(0, 1LL << 40, traffic).ok()); });
    // The range 0 to 2^40 takes in every record, and the five records are the five frames from
    // hearTraffic.
    EXPECT_EQ(traffic.size(), 5u);
}

// Pages damaged inside the traffic read nowhere at start-up but fail the file's check: the file
// goes aside, and what still reads of it is the new history's.
TEST_F(HistoryKeeperTest, DamageInsideTheTrafficIsFoundAtStartAndTheRestIsKept) {
    {
        auto window = startProgram();
        hearTraffic(*window);
        // About 4000 frames of 212 bytes each grow the file past 200 pages of 4096 bytes.
        for (int i = 0; i < 4000; ++i) {
            receive(*window, "GH3IJ>APRS:>" + std::string(200, static_cast<char>('a' + i % 26)));
        }
    }
    const auto file = home.path() / kHistoryFileName;
    const long long pages = static_cast<long long>(std::filesystem::file_size(file)) / 4096;
    ASSERT_GT(pages, 200);
    {
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        // Whole pages are overwritten at pages-20, -17, -14, -11, -8 and -5, six pages in all. The
        // last two pages are untouched.
        for (long long page = pages - 20; page < pages - 2; page += 3) {
            bytes.seekp(page * 4096);
            bytes.write(std::string(4096, '\x5A').data(), 4096);
        }
    }
    auto window = startProgram();
    EXPECT_EQ(window->session().station().stations().stationCount(), 3);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return statusLabel(*window).find("carried into the new history") != std::string::npos;
        },
        30000))
        << statusLabel(*window);
    EXPECT_TRUE(home.exists("velmora.db.corrupt-2026-12-12"));
    EXPECT_TRUE(window->session().history().isOn());
    window.reset();
    // A second restart reads from the new history. Three stations and AB1CD-9's two-point track
    // show that what still read was carried over.
    auto again = startProgram();
    EXPECT_EQ(again->session().station().stations().stationCount(), 3);
    EXPECT_EQ(tracks(*again)[0].size(), 2u);
}

TEST_F(HistoryKeeperTest, TheFileMenuExportsStationsTrackAndTraffic) {
    auto window = startProgram();
    hearTraffic(*window);
    HistoryKeeper& history = window->session().history();
    // The chooser returns the suggested name inside home, so no dialog opens and each export lands
    // where the test reads it.
    history.setFileChooser([this](const QString&, const std::filesystem::path& suggested,
                                  const QString&) { return home.path() / suggested.filename(); });
    // Answers are consumed in the order they are asked. The callsign goes to the track export, and
    // the two times bound the traffic export.
    prompt.textAnswers = {"AB1CD-9", "2000-01-01 00:00:00", "2099-12-31 23:59:59"};
    window->findChild<QAction*>("menuExportStations")->trigger();
    window->findChild<QAction*>("menuExportTrack")->trigger();
    window->findChild<QAction*>("menuExportTraffic")->trigger();
    // front() is evaluated only when the expectation fails, that is, when a message exists.
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messages.front();

    // The export uses AB1CD-9's last position, 5131.00N/00008.00W. 31.00/60 gives 51.51667, and
    // 8.00/60 west gives -0.13333. The GPX export writes the same position with six decimals.
    EXPECT_THAT(home.read("stations.csv"), HasSubstr("\r\nAB1CD-9,51.51667,-0.13333,"));
    EXPECT_THAT(home.read("AB1CD-9.gpx"), HasSubstr("<trkpt lat=\"51.516667\" lon=\"-0.133333\">"));
    const std::string traffic = home.read("traffic.txt");
    // Each traffic line ends with a space, the frame in TNC2 text, and a newline.
    EXPECT_THAT(traffic, HasSubstr(" AB1CD-9>APRS,N0DIG-3*,WIDE2-1:!5130.12N/00007.45W-Test\n"));
    EXPECT_THAT(traffic, HasSubstr(" GH3IJ>APRS::BLN1     :Club meeting\n"));
}

// Export Track proposes the station chosen last, takes the callsign in any case, and says that a
// station has no track before it asks for the file.
TEST_F(HistoryKeeperTest, ExportTrackTakesTheChosenStationInAnyCase) {
    auto window = startProgram();
    hearTraffic(*window);
    std::vector<std::string> filesAsked;
    window->session().history().setFileChooser(
        [&](const QString&, const std::filesystem::path& suggested, const QString&) {
            filesAsked.push_back(suggested.filename().string());
            return home.path() / suggested.filename();
        });
    // Sorting by callsign puts AB1CD-9, EF2GH and GH3IJ in rows 0 to 2, so row 1 is EF2GH.
    window->findChild<QAction*>("menuStations")->trigger();
    StationsWindow* stations = window->groups().stationsWindows().window();
    ASSERT_NE(stations, nullptr);
    stations->view()->sortByColumn(static_cast<int>(StationColumn::Callsign), Qt::AscendingOrder);

    const struct {
        const char* chosen; // "map": AB1CD-9 clicked on a map; "list": EF2GH current in Stations
        const char* typed;
        const char* proposed;
        const char* file;    // asked for and written
        const char* message; // or said instead, without asking for a file
    } cases[] = {
        {"", "ab1cd-9", "", "AB1CD-9.gpx", ""},
        {"map", "AB1CD-9", "AB1CD-9", "AB1CD-9.gpx", ""},
        {"list", "ef2gh", "EF2GH", "", "Error: Track not exported\rNo position of EF2GH is kept"},
        {"", "zz9zz", "EF2GH", "", "Error: Track not exported\rzz9zz has not been heard"},
    };
    for (const auto& c : cases) {
        const std::string chosen = c.chosen;
        if (chosen == "map") {
            window->groups().showStationDetails("AB1CD-9");
            // Clearing the active sub-window means the Stations window's current row cannot be the
            // choice, leaving the map's AB1CD-9.
            window->mdiArea()->setActiveSubWindow(nullptr);
        } else if (chosen == "list") {
            window->mdiArea()->setActiveSubWindow(
                qobject_cast<QMdiSubWindow*>(stations->parentWidget()));
            // This makes EF2GH current in the active Stations window. EF2GH was heard only with
            // status and message frames, so no position is kept for it.
            stations->view()->setCurrentIndex(stations->view()->model()->index(1, 0));
        }
        prompt.messages.clear();
        filesAsked.clear();
        // The typed answers show that any case is accepted. An unheard callsign is reported as
        // typed, as with zz9zz, and the proposal stays EF2GH from the last choice.
        prompt.textAnswers = {c.typed};
        window->findChild<QAction*>("menuExportTrack")->trigger();
        EXPECT_EQ(prompt.textsProposed.back(), c.proposed) << c.typed;
        EXPECT_EQ(filesAsked,
                  *c.file ? std::vector<std::string>{c.file} : std::vector<std::string>{})
            << c.typed;
        EXPECT_EQ(prompt.messages,
                  *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.typed;
        // A non-empty file name means the file was written, and the GPX export must name AB1CD-9.
        if (*c.file) {
            EXPECT_THAT(home.read(c.file), HasSubstr("<name>AB1CD-9</name>"));
        }
    }
}

} // namespace
} // namespace velmora::testing
