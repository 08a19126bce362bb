// Sending a message on the air: typed into the Send Message dialog of the main window, heard on
// air with its number, resent on a shortened schedule until the addressee's ack, played into the
// engine after the first resend, marks it Acknowledged; after that nothing more of it goes out.
#include "direwolf_harness.h"
#include "gui/app/main_window.h"
#include "gui/app/station_session.h"
#include "gui/app/window_groups.h"
#include "gui/link/engine_link.h"
#include "gui/messaging/conversation_windows.h"
#include "gui/messaging/message_windows.h"
#include "gui/messaging/retry_schedule.h"
#include "gui/messaging/sent_messages_model.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr int kSendingWaitMs = 20000;
// Resends after 4, 8, 16 and 32 seconds instead of 31, 62, 124 and 248.
constexpr const char* kFirstRetrySeconds = "4";

class MessageSendingWithDirewolf : public ::testing::Test {
protected:
    MessageSendingWithDirewolf() {
        ::setenv(kRetryEnvironmentVariable, kFirstRetrySeconds, 1);
        home.write("velmora.ini", "CALLSIGN=NOCALL-9\r\nUNPROTO=CQ\r\nAGW_WINSOCK_PORT=" +
                                      std::to_string(engine.agwPort()) + "\r\n");
        window = std::make_unique<MDIForm1>(home.path(), "", prompt, clock);
        window->session().setEndProgram([](int) {});
    }
    ~MessageSendingWithDirewolf() override { ::unsetenv(kRetryEnvironmentVariable); }

    // The lines on air that carry message `number` to AB1CD-9.
    std::vector<std::string> sentOnAir(const std::string& number) const {
        std::vector<std::string> found;
        for (const std::string& line : engine.transmitted()) {
            if (line.find("::AB1CD-9  :") != std::string::npos && line.ends_with("{" + number)) {
                found.push_back(line);
            }
        }
        return found;
    }
    const OutgoingMessage& message() {
        return window->groups().messageWindows().outbox().messages()[0];
    }

    e2e::DirewolfEngine engine;
    testing::TempDir home;
    testing::ScriptedPrompt prompt;
    SystemClock clock;
    std::unique_ptr<MDIForm1> window;
};

TEST_F(MessageSendingWithDirewolf, SentUntilTheAddresseeAcksIt) {
    window->MDIForm_Load();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->session().link().linkStatus().state == LinkState::Connected; },
        kSendingWaitMs))
        << engine.log();

    window->findChild<QAction*>("menuSendMessage")->trigger();
    SendMessageDialog* dialog = window->groups().messageWindows().dialog();
    QTest::keyClicks(dialog->addresseeEdit(), QStringLiteral("ab1cd-9"));
    QTest::keyClicks(dialog->textEdit(), QStringLiteral("Meet at the bridge"));
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    ASSERT_EQ(message().state, SendState::Sent);

    // The first send and the first resend, word for word the same.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentOnAir("1").size() >= 2; }, kSendingWaitMs))
        << engine.log();
    const std::vector<std::string> sent = sentOnAir("1");
    EXPECT_EQ(sent[0].rfind("NOCALL-9>CQ::AB1CD-9  :Meet at the bridge ", 0), 0u) << sent[0];
    EXPECT_EQ(sent[1], sent[0]);

    const long long dueBeforeAck = message().dueAt;
    engine.play({"AB1CD-9>APRS,WIDE1-1::NOCALL-9 :ack1"});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return message().state == SendState::Acknowledged; }, kSendingWaitMs))
        << engine.log();
    const int tries = message().tries;
    const long long lastDue = std::max(dueBeforeAck, message().dueAt);

    // Once the send the schedule still held has come due, a second message: the engine sends in
    // order, so a late resend of the first would be on air before it.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return secondsSinceEpoch(clock.now()) > lastDue; }, kSendingWaitMs));
    window->groups().messageWindows().model().send(QStringLiteral("AB1CD-9"),
                                                   QStringLiteral("Marker"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sentOnAir("2").empty(); }, kSendingWaitMs))
        << engine.log();
    EXPECT_EQ(message().state, SendState::Acknowledged);
    EXPECT_EQ(message().tries, tries);
    EXPECT_EQ(sentOnAir("1").size(), static_cast<std::size_t>(tries)) << engine.log();
}

// A message to the own callsign heard on air joins its sender's thread and is acked on air by its
// own number; its reply-ack acks the message the station sent before.
TEST_F(MessageSendingWithDirewolf, AReplyOnAirJoinsTheThreadIsAckedAndAcksOurMessage) {
    std::vector<QString> notices;
    window->groups().conversationWindows().setNotify(
        [&](const QString& summary, const QString&) { notices.push_back(summary); });
    window->MDIForm_Load();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->session().link().linkStatus().state == LinkState::Connected; },
        kSendingWaitMs))
        << engine.log();
    window->groups().messageWindows().model().send(QStringLiteral("AB1CD-9"),
                                                   QStringLiteral("Tea at five?"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sentOnAir("1").empty(); }, kSendingWaitMs))
        << engine.log();

    engine.play({"AB1CD-9>APRS,WIDE1-1::NOCALL-9 :Yes, see you{7}1"});
    const Conversations& book = window->groups().conversationWindows().book();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return book.findThread("AB1CD-9") < book.threads().size() &&
                   book.threads()[0].entries.size() == 2;
        },
        kSendingWaitMs))
        << engine.log();
    EXPECT_EQ(book.threads()[0].entries[1].text, "Yes, see you");
    EXPECT_EQ(book.threads()[0].unread, 1);
    EXPECT_EQ(message().state, SendState::Acknowledged);
    EXPECT_EQ(notices, std::vector<QString>{QStringLiteral("Message from AB1CD-9")});
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Velmora - 1 unread message"));
    const auto ackOnAir = [&] {
        const auto lines = engine.transmitted();
        return std::find(lines.begin(), lines.end(), "NOCALL-9>CQ::AB1CD-9  :ack7") != lines.end();
    };
    EXPECT_TRUE(QTest::qWaitFor(ackOnAir, kSendingWaitMs)) << engine.log();
}

} // namespace
} // namespace velmora
