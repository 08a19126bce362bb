// Sending messages from the main window: the dialog's counter and what it refuses, Enter and
// Escape, and each message sent as a row of Messages Sent that follows its state.
#include "app/main_window_fixture.h"
#include "gui/link/engine_link.h"
#include "gui/messaging/message_windows.h"
#include "gui/messaging/sent_messages_model.h"
#include "support/monitor_texts.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace velmora::testing {
namespace {

// The counter reads the text length plus 9, and the addressee never changes it. Empty text gives
// "9 of 67", "Hi there" (8) gives 17, and 58 characters give 67, the limit. So typing 70 keeps
// only 58.
TEST(SendMessageDialog, CountsTextAndStampAndRefusesMoreThanTheLimit) {
    SendMessageDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.counter()->text(), QStringLiteral("9 of 67"));
    // With nothing typed, Send stays disabled. It is enabled once both an addressee and text are
    // present.
    EXPECT_FALSE(dialog.sendButton()->isEnabled());

    QTest::keyClicks(dialog.addresseeEdit(), QStringLiteral("ab1cd-9 x"));
    // The addressee is upper-cased as it is typed, and the space is dropped.
    EXPECT_EQ(dialog.addresseeEdit()->text(), QStringLiteral("AB1CD-9X"));

    QTest::keyClicks(dialog.textEdit(), QStringLiteral("Hi {|~there"));
    // The brace, bar and tilde are refused as they are typed, so only "Hi there" goes in.
    EXPECT_EQ(dialog.textEdit()->text(), QStringLiteral("Hi there"));
    EXPECT_EQ(dialog.counter()->text(), QStringLiteral("17 of 67"));

    dialog.textEdit()->clear();
    // Each key beyond the limit is refused, rather than the text being cut later.
    QTest::keyClicks(dialog.textEdit(), QString(70, QLatin1Char('x')));
    EXPECT_EQ(dialog.textEdit()->text().size(), 58);
    EXPECT_EQ(dialog.counter()->text(), QStringLiteral("67 of 67"));
    EXPECT_TRUE(dialog.sendButton()->isEnabled());
}

// Return sends only when there is text. A send clears the text but keeps the addressee, so more
// can go to the same station. Escape closes the dialog.
TEST(SendMessageDialog, EnterSendsAndKeepsTheAddresseeEscapeCloses) {
    SendMessageDialog dialog;
    dialog.show();
    // Each sendRequested emission carries the addressee as its first argument and the text as its
    // second.
    QSignalSpy sent(&dialog, &SendMessageDialog::sendRequested);
    QTest::keyClicks(dialog.addresseeEdit(), QStringLiteral("N0CALL"));
    QTest::keyClick(dialog.addresseeEdit(), Qt::Key_Return); // nothing to send yet
    EXPECT_EQ(sent.count(), 0);
    EXPECT_TRUE(dialog.isVisible());

    QTest::keyClicks(dialog.textEdit(), QStringLiteral("Hello"));
    QTest::keyClick(dialog.textEdit(), Qt::Key_Return);
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent[0][0].toString(), QStringLiteral("N0CALL"));
    EXPECT_EQ(sent[0][1].toString(), QStringLiteral("Hello"));
    // The text box is emptied after the send, ready for the next message.
    EXPECT_EQ(dialog.textEdit()->text(), QString());
    EXPECT_EQ(dialog.addresseeEdit()->text(), QStringLiteral("N0CALL"));
    EXPECT_TRUE(dialog.isVisible());

    QTest::keyClick(dialog.textEdit(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

// Sending one more message than kKeptMessages makes the outbox drop the oldest. An answer then
// changes the state of exactly one row.
TEST(SentMessagesModel, FollowsTheOutboxRowByRow) {
    FakeClock clock;
    RecordingSender sender;
    MessageOutbox outbox(clock, sender);
    SentMessagesModel model(outbox);
    // The Fatal mode stops the test at the first row or index inconsistency the tester finds in
    // the model.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    // The loop runs kKeptMessages + 1 times, so message number 1 is pushed out.
    for (std::size_t i = 0; i <= MessageOutbox::kKeptMessages; ++i) {
        model.send(QStringLiteral("AB1CD-9"), QStringLiteral("Hello"));
    }
    ASSERT_EQ(model.rowCount(), static_cast<int>(MessageOutbox::kKeptMessages));
    // Row 0 holds number 2: numbering starts at 1, and the first message has been dropped.
    EXPECT_EQ(model.index(0, SentMessagesModel::Number).data().toInt(), 2);
    // Sending adds rows; it raises no dataChanged on the rows already there.
    EXPECT_EQ(changes.count(), 0);

    // The acknowledgement matches the newest message, which is kept in the last row. Only that row
    // reports a change.
    outbox.answerReceived("AB1CD-9", "NOCALL-9", "ack101");
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex().row(), model.rowCount() - 1);
    EXPECT_EQ(model.index(model.rowCount() - 1, SentMessagesModel::State).data().toString(),
              QStringLiteral("Acknowledged"));
}

// A main window configured with a callsign and an AGW port, then loaded the way the program
// starts.
class SendMessageTest : public MainWindowTest {
protected:
    SendMessageTest() {
        writeConfig("CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=1\r\n");
        window.MDIForm_Load();
    }
    // cell reads the displayed string at row and column from the model behind the Messages Sent
    // window's table.
    QString cell(int row, int column) {
        return window.groups()
            .messageWindows()
            .window()
            ->view()
            ->model()
            ->index(row, column)
            .data()
            .toString();
    }
};

// Send is pressed with the mouse here, while the earlier dialog tests use Return.
TEST_F(SendMessageTest, SendingFromTheDialogPutsARowInMessagesSent) {
    action("menuSendMessage")->trigger();
    SendMessageDialog* dialog = window.groups().messageWindows().dialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog is not modal, so the main window and the Messages Sent window stay usable while
    // it is open.
    EXPECT_FALSE(dialog->isModal());
    QTest::keyClicks(dialog->addresseeEdit(), QStringLiteral("ab1cd-9"));
    QTest::keyClicks(dialog->textEdit(), QStringLiteral("Meet at the bridge"));
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);

    MessagesSentWindow* sent = window.groups().messageWindows().window();
    ASSERT_NE(sent, nullptr);
    // The title carries the number of rows, one after a single send.
    EXPECT_EQ(sent->windowTitle(), QStringLiteral("Messages Sent [1]"));
    // The lower-case addressee typed in the dialog shows upper-cased in the row.
    EXPECT_EQ(cell(0, SentMessagesModel::Addressee), QStringLiteral("AB1CD-9"));
    EXPECT_EQ(cell(0, SentMessagesModel::Number), QStringLiteral("1"));
    // Only the start is checked, because the text is followed by a space and something appended
    // after it.
    EXPECT_TRUE(cell(0, SentMessagesModel::Text).startsWith(QStringLiteral("Meet at the bridge ")));
    // The engine is not connected in this test.
    EXPECT_EQ(cell(0, SentMessagesModel::State),
              QStringLiteral("Waiting for link (engine not connected)"));
    // No attempt is counted while the message waits for the link.
    EXPECT_EQ(cell(0, SentMessagesModel::Tries), QStringLiteral("0"));

    // The menu brings the same window forward rather than a second one.
    action("menuMessagesSent")->trigger();
    // The window pointer is unchanged, so the menu reused the window that was already open.
    EXPECT_EQ(window.groups().messageWindows().window(), sent);
}

// Each top-level window must have a title. Each visible focusable child must have an accessible
// name, apart from scroll bars and widgets whose direct parent is a scroll area.
TEST_F(SendMessageTest, EveryControlHasANameAndEveryWindowACaption) {
    action("menuSendMessage")->trigger();
    action("menuMessagesSent")->trigger();
    SendMessageDialog* dialog = window.groups().messageWindows().dialog();
    MessagesSentWindow* sent = window.groups().messageWindows().window();
    for (QWidget* top : {static_cast<QWidget*>(dialog), static_cast<QWidget*>(sent)}) {
        EXPECT_FALSE(top->windowTitle().isEmpty()) << top->objectName().toStdString();
        for (QWidget* child : top->findChildren<QWidget*>()) {
            // Children of a scroll area, such as its viewport, are skipped. So are scroll bars,
            // since their owning view carries the name.
            if (child->focusPolicy() != Qt::NoFocus && child->isVisibleTo(top) &&
                !child->inherits("QScrollBar") &&
                !child->parentWidget()->inherits("QAbstractScrollArea")) {
                EXPECT_FALSE(child->accessibleName().isEmpty())
                    << child->metaObject()->className() << " " << child->objectName().toStdString();
            }
        }
    }
}

} // namespace
} // namespace velmora::testing

namespace velmora::testing {
namespace {

// A refused character is kept out of the text, and a note names it. The next accepted character
// hides the note again.
TEST(SendMessageDialog, SaysWhyABraceBarOrTildeDoesNotGoIn) {
    SendMessageDialog dialog;
    dialog.show();
    QLabel* note = dialog.refusalNote();
    EXPECT_FALSE(note->isVisible());
    for (const char* typed : {"|", "~", "{"}) {
        QTest::keyClicks(dialog.textEdit(), QString::fromLatin1(typed));
        EXPECT_TRUE(note->isVisible()) << typed;
        // The note must name the particular character just refused, not give a generic message.
        EXPECT_TRUE(note->text().contains(QString::fromLatin1(typed))) << typed;
    }
    QTest::keyClicks(dialog.textEdit(), QStringLiteral("ok"));
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(dialog.textEdit()->text(), QStringLiteral("ok"));
}

} // namespace
} // namespace velmora::testing
