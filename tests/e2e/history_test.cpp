// The history against velmora-replay: the program hears a traffic file, quits, and started again
// without an engine lists the same Stations Heard and Messages Received lines; the traffic it
// exports, played by velmora-replay to another program, gives that program the same stations.
// The Messages window's conversations come back too, read.
#include "core/station/station_context.h"
#include "gui/app/main_window.h"
#include "gui/app/station_session.h"
#include "gui/app/window_groups.h"
#include "gui/history/history_keeper.h"
#include "gui/messaging/conversation_windows.h"
#include "gui/messaging/message_windows.h"
#include "gui/messaging/sent_messages_model.h"
#include "replay_process.h"
#include "station_under_test.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace velmora {
namespace {

constexpr int kHistoryWaitMs = 20000;
constexpr int kHistoryEnginePort = 8000;

const std::string kHistoryTraffic = "0.0 AB1CD-9>APRS,N0DIG-3*,WIDE2-1:!5130.12N/00007.45W-Test\n"
                                    "0.1 M1GEO-7>UQ3QQ6-2,WIDE2-2:`v'Blp}>/\n"
                                    "0.2 EF2GH>APRS:>Net open tonight\n"
                                    "0.3 EF2GH>APRS::NOCALL-9 :Hello there{12\n"
                                    "0.4 GH3IJ>APRS::BLN1     :Club meeting at 8\n"
                                    "0.5 AB1CD-9>APRS,N0DIG-3*,WIDE2-1:!5131.00N/00008.00W-Moved\n";

bool hasLineStartingWith(const QStringList& lines, const QString& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString& line) { return line.startsWith(start); });
}

// The lines of `heard` that are not the own station's.
QStringList othersThanOwn(const QStringList& heard) {
    QStringList others;
    for (const QString& line : heard) {
        if (!line.startsWith(QStringLiteral("NOCALL-9 "))) {
            others << line;
        }
    }
    return others;
}

// velmora-replay playing `path` once, listening once constructed.
class HistoryReplay : public e2e::ReplayProcess {
public:
    explicit HistoryReplay(const std::string& path)
        : ReplayProcess({QStringLiteral("--port"), QString::number(kHistoryEnginePort),
                         QString::fromStdString(path)},
                        kHistoryWaitMs) {}
};

class HistoryProgram {
public:
    HistoryProgram(const testing::TempDir& home, int port) {
        home.write("velmora.ini",
                   "CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=" + std::to_string(port) + "\r\n");
        window_ = std::make_unique<MDIForm1>(home.path(), VELMORA_SOURCE_MAPS_DIR, prompt_, clock_);
        window_->session().setEndProgram([](int) {});
        window_->MDIForm_Load();
    }
    MDIForm1& window() { return *window_; }
    // The traffic's last packet is heard: its station has moved.
    bool heardLast() {
        return e2e::stationLine(window_->session().station().stations(), "AB1CD-9")
                   .find("|Moved") != std::string::npos;
    }

    // The Messages window's threads, each followed by its lines, without unread counts and the
    // states of sent messages (their countdowns go on).
    QStringList conversations() {
        window_->findChild<QAction*>("menuMessages")->trigger();
        MessagesWindow* messages = window_->groups().conversationWindows().window();
        QStringList lines;
        for (int row = 0; row < messages->threadList()->count(); ++row) {
            messages->threadList()->setCurrentRow(row);
            lines << messages->threadList()->item(row)->text().section(QStringLiteral(" ("), 0, 0);
            for (int entry = 0; entry < messages->entryList()->count(); ++entry) {
                lines << QStringLiteral("  ") + messages->entryList()->item(entry)->text().section(
                                                    QStringLiteral("  ["), 0, 0);
            }
        }
        return lines;
    }

    QStringList lines(const char* form, const char* menu) {
        window_->findChild<QAction*>(menu)->trigger();
        QStringList lines;
        auto* list = window_->findChild<QWidget*>(form)->findChild<QListWidget*>("List1");
        for (int i = 0; i < list->count(); ++i) {
            lines << list->item(i)->text();
        }
        return lines;
    }

private:
    testing::ScriptedPrompt prompt_;
    SystemClock clock_;
    std::unique_ptr<MDIForm1> window_;
};

TEST(History, TheListsComeBackWithoutAnEngineAndTheExportedTrafficPlaysBack) {
    testing::TempDir home;
    testing::TempDir files;
    files.write("traffic.txt", kHistoryTraffic);
    QStringList stations, messages, conversations;
    const auto exported = files.path() / "exported.txt";
    {
        HistoryReplay replay((files.path() / "traffic.txt").string());
        ASSERT_TRUE(replay.listening());
        HistoryProgram program(home, kHistoryEnginePort);
        // The last packet heard, and the ack the engine reports as sent: its station is the own.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                stations = program.lines("Form1", "menuStationList");
                return program.heardLast() &&
                       hasLineStartingWith(stations, QStringLiteral("NOCALL-9 "));
            },
            kHistoryWaitMs))
            << stations.join(QLatin1Char('\n')).toStdString();
        messages = program.lines("Form7", "menuMessagesReceived");
        ASSERT_GE(stations.size(), 4);
        ASSERT_EQ(messages.size(), 2);
        program.window().groups().messageWindows().model().send(QStringLiteral("EF2GH"),
                                                                QStringLiteral("Thanks"));
        conversations = program.conversations();
        ASSERT_TRUE(conversations.filter(QStringLiteral("Hello there")).size() == 1 &&
                    conversations.filter(QStringLiteral("Thanks")).size() == 1)
            << conversations.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(
            program.window().session().history().exportTrafficTo(0, 1LL << 40, exported).ok);
    } // quit
    {
        HistoryProgram program(home, 1); // no engine there
        EXPECT_EQ(program.lines("Form1", "menuStationList"), stations);
        EXPECT_EQ(program.lines("Form7", "menuMessagesReceived"), messages);
        const Conversations& book = program.window().groups().conversationWindows().book();
        EXPECT_EQ(book.unreadMessages() + book.unreadBulletins(), 0);
        EXPECT_EQ(program.conversations(), conversations);
    }
    testing::TempDir otherHome;
    HistoryReplay replay(exported.string());
    ASSERT_TRUE(replay.listening());
    HistoryProgram other(otherHome, kHistoryEnginePort);
    // The frames the first program sent (its acks) are played as heard: its own line differs.
    const QStringList others = othersThanOwn(stations);
    QStringList replayed;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            replayed = other.lines("Form1", "menuStationList");
            return std::all_of(others.begin(), others.end(),
                               [&](const QString& line) { return replayed.contains(line); });
        },
        kHistoryWaitMs));
    for (const QString& line : others) {
        EXPECT_TRUE(replayed.contains(line)) << line.toStdString();
    }
}

} // namespace
} // namespace velmora
