// The history on a disk that fills up and in a home that cannot be written: small tmpfs mounts in
// a private mount namespace that this test process enters. The program notes it once, goes on
// without the history and keeps its tables in memory.
#include "core/station/station_context.h"
#include "gui/app/main_window.h"
#include "gui/app/station_session.h"
#include "gui/app/status_line.h"
#include "gui/history/history_keeper.h"
#include "gui/link/engine_link.h"
#include "support/fakes.h"
#include "support/monitor_texts.h"
#include "support/temp_dir.h"

#include <QLabel>
#include <QStatusBar>
#include <fstream>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>

namespace velmora {
namespace {

TEST(HistoryDisk, AFullDiskIsOneNoteAndTheTablesStayInMemory) {
    // Gives the whole test process a mount table of its own, so the tmpfs mounts below are seen by
    // nothing outside it; this needs root or CAP_SYS_ADMIN.
    ASSERT_EQ(::unshare(CLONE_NEWNS), 0) << "a private mount namespace is needed";
    // Marks every mount under / as private, so the tmpfs mounted next does not propagate back into
    // the namespace the process came from.
    ASSERT_EQ(::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
    testing::TempDir dir;
    const auto home = dir.path() / "disk";
    std::filesystem::create_directory(home);
    // Only 512 KiB, so frames of about 200 bytes each fill it well before the 5000-frame limit of
    // the loop below.
    ASSERT_EQ(::mount("tmpfs", home.c_str(), "tmpfs", 0, "size=512k"), 0);

    testing::ScriptedPrompt prompt;
    SystemClock clock;
    {
        // AGW port 1 has no engine behind it, so every frame reaches the program only through the
        // frameReceived emissions in the loop.
        std::ofstream(home / "velmora.ini") << "CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=1\r\n";
        MDIForm1 window(home, "/usr/share/velmora/maps", prompt, clock);
        // A no-op end, so no path through the program can end the test process.
        window.session().setEndProgram([](int) {});
        window.statusLine().setNoteMilliseconds(0);
        window.MDIForm_Load();
        ASSERT_TRUE(window.session().history().isOn());
        int heard = 0;
        // Stops at the first frame after which the history is off, or after 5000 frames if the
        // disk never fills.
        for (; heard < 5000 && window.session().history().isOn(); ++heard) {
            emit window.session().link().frameReceived(testing::monitorFrameOfTnc2(
                "AB" + std::to_string(heard) + ">APRS:>" + std::string(200, 'x')));
            // Flushes after frames 199, 399 and so on, so the writes hit the full disk during the
            // loop rather than only when the window closes.
            if (heard % 200 == 199) {
                window.session().history().flush();
            }
        }
        EXPECT_FALSE(window.session().history().isOn()) << "the disk never filled";
        EXPECT_EQ(window.statusBar()->findChild<QLabel*>("Label1")->text().toStdString(),
                  "History off: the disk is full; the tables are kept in memory only");
        // Each frame comes from a new call (AB0, AB1, ...), so the count follows `heard`; the
        // expectation caps it at 1001.
        EXPECT_EQ(window.session().station().stations().stationCount(), std::min(heard, 1001));
        // A frame heard after the history went off must still be taken in without a prompt.
        emit window.session().link().frameReceived(
            testing::monitorFrameOfTnc2("EF2GH>APRS:>Still here"));
        EXPECT_TRUE(prompt.messages.empty());
    }
    ::umount(home.c_str());
}

// Fills the home while it is writable, then remounts it read-only, so the history file can never
// be created.
TEST(HistoryDisk, AReadOnlyHomeIsOneNoteAndTheProgramRunsAsBefore) {
    ASSERT_EQ(::unshare(CLONE_NEWNS), 0) << "a private mount namespace is needed";
    ASSERT_EQ(::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
    testing::TempDir dir;
    const auto home = dir.path() / "home";
    std::filesystem::create_directories(home);
    ASSERT_EQ(::mount("tmpfs", home.c_str(), "tmpfs", 0, "size=512k"), 0);
    std::filesystem::create_directory(home / "WayPoints");
    std::ofstream(home / "velmora.ini") << "CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=1\r\n";
    // Flips the same mount to read-only in place; the configuration and WayPoints written above
    // stay readable.
    ASSERT_EQ(::mount("tmpfs", home.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=512k"), 0);

    testing::ScriptedPrompt prompt;
    SystemClock clock;
    {
        MDIForm1 window(home, "/usr/share/velmora/maps", prompt, clock);
        window.session().setEndProgram([](int) {});
        window.statusLine().setNoteMilliseconds(0);
        window.MDIForm_Load();
        EXPECT_FALSE(window.session().history().isOn());
        EXPECT_EQ(window.statusBar()->findChild<QLabel*>("Label1")->text().toStdString(),
                  "History off: " + (home / "velmora.db").string() +
                      " cannot be written (unable to open database file)");
        emit window.session().link().frameReceived(
            testing::monitorFrameOfTnc2("EF2GH>APRS:>Heard"));
        // The station is still kept, in memory only.
        EXPECT_EQ(window.session().station().stations().stationCount(), 1);
        EXPECT_TRUE(prompt.messages.empty());
    }
    // The read-only mount kept the database from being created.
    EXPECT_FALSE(std::filesystem::exists(home / "velmora.db"));
    ::umount(home.c_str());
}

} // namespace
} // namespace velmora
