// Sending a message on the air: typed into the Send Message dialog of the main window, heard on
// air with its number, resent on a shortened schedule until the addressee's ack, played into the
// engine after the first resend, marks it Acknowledged; after that nothing more of it goes out.
#include "direwolf_harness.h"
#include "gui/app/main_window.h"
#include "gui/link/engine_link.h"
#include "gui/messaging/message_windows.h"
#include "gui/messaging/retry_schedule.h"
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
// Resends after 4, 8, 16 and 32 seconds instead of 30, 60, 120 and 240.
constexpr const char* kFirstRetrySeconds = "4";

class MessageSendingWithDirewolf : public ::testing::Test {
protected:
    MessageSendingWithDirewolf() {
        ::setenv(kRetryEnvironmentVariable, kFirstRetrySeconds, 1);
        home.write("velmora.ini", "CALLSIGN=NOCALL-9\r\nUNPROTO=CQ\r\nAGW_WINSOCK_PORT=" +
                                      std::to_string(engine.agwPort()) + "\r\n");
        window = std::make_unique<MDIForm1>(home.path(), "", prompt, clock);
        window->setEndProgram([](int) {});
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
    const OutgoingMessage& message() { return window->messageWindows().outbox().messages()[0]; }

    e2e::DirewolfEngine engine;
    testing::TempDir home;
    testing::ScriptedPrompt prompt;
    SystemClock clock;
    std::unique_ptr<MDIForm1> window;
};

TEST_F(MessageSendingWithDirewolf, SentUntilTheAddresseeAcksIt) {
    window->MDIForm_Load();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->link().linkStatus().state == LinkState::Connected; }, kSendingWaitMs))
        << engine.log();

    window->findChild<QAction*>("menuSendMessage")->trigger();
    SendMessageDialog* dialog = window->messageWindows().dialog();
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

    engine.play({"AB1CD-9>APRS,WIDE1-1::NOCALL-9 :ack1"});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return message().state == SendState::Acknowledged; }, kSendingWaitMs))
        << engine.log();
    const int tries = message().tries;

    // Longer than any wait the schedule could still have had left.
    QTest::qWait(10000);
    EXPECT_EQ(message().state, SendState::Acknowledged);
    EXPECT_EQ(message().tries, tries);
    EXPECT_EQ(sentOnAir("1").size(), static_cast<std::size_t>(tries)) << engine.log();
}

} // namespace
} // namespace velmora
