// The Messages window in the main window: messages to the own callsign in their threads with a
// notice, the unread count in the titles, replies and cancelling from the thread, the bulletins
// apart, and the message number kept in the configuration file.
#include "app/main_window_fixture.h"
#include "gui/link/engine_link.h"
#include "gui/messaging/conversation_windows.h"
#include "gui/messaging/message_windows.h"
#include "gui/messaging/messages_window.h"
#include "gui/messaging/sent_messages_model.h"
#include "support/monitor_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace velmora::testing {
namespace {

// The configuration is written before MDIForm_Load so that the load reads it: NOCALL-9 as the own
// callsign, AGW port 1, and message numbering from 41. The notice and beep hooks are replaced
// first, so nothing reaches the desktop and both can be counted.
class MessagesWindowTest : public MainWindowTest {
protected:
    // One entry per notice, as "summary: body".
    std::vector<QString> notices;
    int beeps = 0;

    explicit MessagesWindowTest(const std::string& extraConfig = {}) {
        writeConfig("CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=1\r\nNEXT_MESSAGE_NUMBER=41\r\n" +
                    extraConfig);
        conversations().setNotify([this](const QString& summary, const QString& body) {
            notices.push_back(summary + QStringLiteral(": ") + body);
        });
        conversations().setBeep([this] { ++beeps; });
        window.MDIForm_Load();
    }
    ConversationWindows& conversations() { return window.groups().conversationWindows(); }
    // Wraps `info` in a monitored frame from `from` via WIDE1-1* and emits it as if the engine
    // link had received it.
    void receive(const std::string& from, const std::string& info) {
        emit window.session().link().frameReceived(monitorFrame(from, "WIDE1-1*", info));
    }
    // Opens Messages through the menu action a user would pick and returns that window.
    MessagesWindow* openMessages() {
        action("menuMessages")->trigger();
        return conversations().window();
    }
    // The main window's title less what a maximised child window adds to it.
    QString shownTitle() const {
        return window.windowTitle().section(QStringLiteral(" - ["), 0, 0);
    }
    static QStringList rows(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            texts << list->item(i)->text();
        }
        return texts;
    }
};

// The same fixture with MESSAGE_SOUND=ON added to the configuration.
class MessagesWithSoundTest : public MessagesWindowTest {
protected:
    MessagesWithSoundTest() : MessagesWindowTest("MESSAGE_SOUND=ON\r\n") {}
};

// Message info reads ":ADDRESSEE:text{number" with the addressee padded to nine characters. The
// repeat with the same number {12} must count once, N0CALL (zero, not O) is not the own callsign,
// and a BLN addressee is a bulletin, which gives no notice and is not counted as unread.
TEST_F(MessagesWindowTest, AMessageToMeIsNoticedCountedAndShownInItsThread) {
    receive("AB1CD-9", ":NOCALL-9 :Hello there{12}");
    receive("AB1CD-9", ":NOCALL-9 :Hello there{12}"); // sent again before our ack came
    receive("AB1CD-9", ":N0CALL   :Not for me{3");
    receive("XY9Z", ":BLN1     :Net at 8");
    EXPECT_EQ(notices, std::vector<QString>{QStringLiteral("Message from AB1CD-9: Hello there")});
    EXPECT_EQ(beeps, 0); // no sound unless Station Setup asks for one
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmora - 1 unread message"));

    MessagesWindow* messages = openMessages();
    ASSERT_NE(messages, nullptr);
    // The Bulletins row comes first, with the conversations after it.
    EXPECT_EQ(rows(messages->threadList()),
              (QStringList{QStringLiteral("Bulletins (1)"), QStringLiteral("AB1CD-9 (1)")}));
    EXPECT_EQ(messages->windowTitle(), QStringLiteral("Messages (1 unread)"));
    ASSERT_EQ(messages->entryList()->count(), 1);
    EXPECT_TRUE(messages->entryList()->item(0)->text().endsWith(QStringLiteral("  Hello there")));

    messages->threadList()->setCurrentRow(MessagesWindow::kBulletinsRow);
    EXPECT_TRUE(rows(messages->entryList())[0].endsWith(QStringLiteral("XY9Z to BLN1: Net at 8")));
    EXPECT_FALSE(messages->replyEdit()->isEnabled()); // bulletins get no reply
}

// A station that stamps what it sends (this program does) has its time shown once, in front.
TEST_F(MessagesWindowTest, AStampedMessageShowsItsTimeOnce) {
    // Only a trailing stamp in the full hours, minutes and seconds form is taken off. A time
    // without seconds or with a one-digit hour stays part of the text, and so does a stamp that is
    // the whole text.
    const struct {
        const char* info;
        const char* shown; // after the time of arrival
    } cases[] = {
        {":NOCALL-9 :Hello there 14:02:58{1", "Hello there"},
        {":NOCALL-9 :Meet at 14:30{2", "Meet at 14:30"},
        {":NOCALL-9 :Ends in 1:02:58{3", "Ends in 1:02:58"},
        {":NOCALL-9 :14:02:58{4", "14:02:58"},
    };
    for (const auto& c : cases) {
        receive("AB1CD-9", c.info);
    }
    MessagesWindow* messages = openMessages();
    // Row 1 is AB1CD-9's thread, because row 0 is always Bulletins, even when there are none.
    messages->threadList()->setCurrentRow(1);
    const QStringList shown = rows(messages->entryList());
    ASSERT_EQ(shown.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // What follows the first double space, that is, everything after the time of arrival.
        EXPECT_EQ(shown[i].section(QStringLiteral("  "), 1).toStdString(), cases[i].shown);
    }
}

TEST_F(MessagesWindowTest, AReplyFromTheThreadIsSentNumberedOnAndCanBeCancelled) {
    receive("AB1CD-9", ":NOCALL-9 :Tea at five?{12}");
    MessagesWindow* messages = openMessages();
    // Typing "{" is refused with a note naming the character, and the character does not enter the
    // text: "Yes " followed by "please" gives "Yes please".
    QTest::keyClicks(messages->replyEdit(), QStringLiteral("Yes {"));
    EXPECT_TRUE(messages->refusalNote()->isVisibleTo(messages));
    EXPECT_TRUE(messages->refusalNote()->text().startsWith(QStringLiteral("\u201C{\u201D")));
    QTest::keyClicks(messages->replyEdit(), QStringLiteral("please"));
    EXPECT_FALSE(messages->refusalNote()->isVisibleTo(messages));
    EXPECT_EQ(messages->replyEdit()->text(), QStringLiteral("Yes please"));
    QTest::keyClick(messages->replyEdit(), Qt::Key_Return);

    const auto& sent = window.groups().messageWindows().outbox().messages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].addressee, "AB1CD-9");
    EXPECT_EQ(sent[0].number, 41); // on from the number the file kept
    ASSERT_EQ(messages->entryList()->count(), 2);
    // The engine is not connected in this test.
    EXPECT_TRUE(messages->entryList()->item(1)->text().endsWith(
        QStringLiteral("[waiting: engine not connected]")));

    messages->entryList()->setCurrentRow(1);
    EXPECT_TRUE(messages->resendButton()->isEnabled());
    ASSERT_TRUE(messages->cancelButton()->isEnabled());
    messages->cancelButton()->click();
    // Cancelling changes the message's state in the outbox, and the thread row shows it; neither
    // button applies to a cancelled message.
    EXPECT_EQ(sent[0].state, SendState::Cancelled);
    EXPECT_TRUE(messages->entryList()->item(1)->text().endsWith(QStringLiteral("[cancelled]")));
    EXPECT_FALSE(messages->cancelButton()->isEnabled());
    EXPECT_FALSE(messages->resendButton()->isEnabled());

    // The reply took 41, so the number saved is 42, written with CRLF like the rest of the file.
    conversations().saveMessageNumber();
    EXPECT_THAT(home.read("velmora.ini"), ::testing::HasSubstr("NEXT_MESSAGE_NUMBER=42\r\n"));
    // Station Setup's restart reads the file again, but numbering goes on.
    window.groups().messageWindows().model().send(QStringLiteral("AB1CD-9"),
                                                  QStringLiteral("Again"));
    // The second send takes 42. Reloading reads 42 from the file again, yet the next number stays
    // 43, so a reload cannot wind numbering back.
    window.MDIForm_Load();
    EXPECT_EQ(window.groups().messageWindows().outbox().nextNumber(), 43);
}

TEST_F(MessagesWindowTest, AConversationShownInTheActiveWindowIsRead) {
    receive("AB1CD-9", ":NOCALL-9 :One{1");
    receive("XY9Z", ":NOCALL-9 :Two{1");
    receive("XY9Z", ":NOCALL-9 :Three{2");
    EXPECT_EQ(shownTitle(), QStringLiteral("Velmora - 3 unread messages"));
    // Messages count as read only in the active window, so the test needs a window the platform
    // will activate and skips when it gets none.
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        GTEST_SKIP() << "no active window on this platform";
    }
    MessagesWindow* messages = openMessages();
    // Opening Messages shows the AB1CD-9 thread, which reads its one message: 3 unread becomes 2.
    EXPECT_EQ(shownTitle(), QStringLiteral("Velmora - 2 unread messages"));
    EXPECT_EQ(rows(messages->threadList())[2], QStringLiteral("XY9Z (2)"));
    // Showing XY9Z's thread reads its two messages, so the counts leave the titles and the thread
    // row.
    messages->threadList()->setCurrentRow(2);
    EXPECT_EQ(shownTitle(), QStringLiteral("Velmora"));
    EXPECT_EQ(messages->windowTitle(), QStringLiteral("Messages"));
    EXPECT_EQ(rows(messages->threadList())[2], QStringLiteral("XY9Z"));

    receive("XY9Z", ":NOCALL-9 :Four{3"); // read as it comes, so no notice either
    EXPECT_EQ(shownTitle(), QStringLiteral("Velmora"));
    // A message that arrives in the thread on show is read at once, so there is no notice and the
    // count stays at the three earlier notices.
    EXPECT_EQ(notices.size(), 3u);
}

TEST_F(MessagesWithSoundTest, AMessageToMeSoundsWhenStationSetupAsksForIt) {
    receive("AB1CD-9", ":NOCALL-9 :Hello{1");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(MessagesWindowTest, EveryControlHasANameAndTheWindowACaption) {
    receive("AB1CD-9", ":NOCALL-9 :Hello{1");
    MessagesWindow* messages = openMessages();
    EXPECT_FALSE(messages->windowTitle().isEmpty());
    for (QWidget* child : messages->findChildren<QWidget*>()) {
        // Scroll bars, splitter handles and the viewports of scroll areas are left out; every
        // other visible widget that takes focus must have an accessible name.
        if (child->focusPolicy() != Qt::NoFocus && child->isVisibleTo(messages) &&
            !child->inherits("QScrollBar") && !child->inherits("QSplitterHandle") &&
            !child->parentWidget()->inherits("QAbstractScrollArea")) {
            EXPECT_FALSE(child->accessibleName().isEmpty())
                << child->metaObject()->className() << " " << child->objectName().toStdString();
        }
    }
}

} // namespace
} // namespace velmora::testing
