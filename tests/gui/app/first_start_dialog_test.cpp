// The first-start dialog: its checks, Enter and Escape, and the connection test.
#include "core/link/agw_frame.h"
#include "gui/app/first_start_dialog.h"
#include "gui/link/engine_probe.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Finds an edit box by its object name; findChild gives nullptr when no child has that name.
QLineEdit* line(FirstStartDialog& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

TEST(FirstStartDialog, EnterTakesOnlyUsableAnswersAndEscapeCancels) {
    FirstStartDialog dialog(FirstStartAnswers{}, nullptr);
    dialog.show();
    // Each case makes one field unusable while every other field holds a usable value, and names
    // the field that must take the focus back.
    const struct {
        const char* field;
        const char* typed;
        const char* focused; // the field that gets the focus back
    } refused[] = {
        {"callsign", "", "callsign"},
        {"callsign", "N0CALL-99", "callsign"},
        {"engineAddress", "hello world", "engineAddress"},
        {"enginePort", "0", "enginePort"},
        {"latitude", "91", "latitude"},
        {"locator", "IO9", "locator"},
        {"locator", "ZZ99zz", "locator"},
    };
    // Every field is reset on each pass, so the refusal seen can only come from the field the case
    // changes.
    for (const auto& c : refused) {
        line(dialog, "callsign")->setText("ab1cd-9");
        line(dialog, "engineAddress")->setText("127.0.0.1");
        line(dialog, "enginePort")->setText("8000");
        line(dialog, "latitude")->clear();
        line(dialog, "longitude")->clear();
        line(dialog, "locator")->clear();
        line(dialog, c.field)->setText(c.typed);
        // Enter is always pressed in the callsign box, wherever the bad value sits.
        QTest::keyClick(line(dialog, "callsign"), Qt::Key_Return);
        // The result stays Rejected while the dialog is still open, so this means Enter did not
        // accept.
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.field << " still open";
        EXPECT_TRUE(dialog.findChild<QLabel*>("refusal")->isVisible());
        EXPECT_EQ(dialog.focusWidget(), line(dialog, c.focused)) << c.field;
    }
    // Latitude and longitude were left empty by the last case, so the position comes from the
    // locator alone.
    line(dialog, "callsign")->setText(" ab1cd-9 ");
    line(dialog, "locator")->setText("IO91wm");
    // Index 1 is the KISS engine, and choosing it puts that engine's port in the port box.
    dialog.findChild<QComboBox*>("engineKind")->setCurrentIndex(1);
    EXPECT_EQ(line(dialog, "enginePort")->text(), "8001") << "the KISS engine's usual port";
    QTest::keyClick(line(dialog, "callsign"), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const FirstStartAnswers taken = dialog.answers();
    EXPECT_EQ(taken.callsign, "ab1cd-9");
    EXPECT_EQ(taken.engineKind, EngineKind::Kiss);
    // IO91wm covers latitude 51.5 to 51.541667 and longitude -0.166667 to -0.083333. Its centre,
    // 51.520833 and -0.125, is what the dialog takes.
    EXPECT_EQ(taken.lat, "51.520833");
    EXPECT_EQ(taken.lon, "-0.125");

    FirstStartDialog cancelled(FirstStartAnswers{}, nullptr);
    cancelled.show();
    // Escape on a fresh dialog closes it without accepting.
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_FALSE(cancelled.isVisible());
}

// Every label of the dialog shows each of its lines: none is cut at the bottom.
bool everyLineShows(const FirstStartDialog& dialog) {
    // A visible label with text that wraps but is shorter than heightForWidth asks for at its
    // width would cut off its last lines. Hidden, empty and unwrapped labels are skipped.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty() && label->wordWrap() &&
            label->height() < label->heightForWidth(label->width())) {
            return false;
        }
    }
    return true;
}

// A refusal and a test's outcome wrap onto more lines, and the dialog grows for them.
TEST(FirstStartDialog, GrowsForItsNotes) {
    // A bare listening server is enough for the KISS test below: it takes the connection and never
    // writes.
    QTcpServer kiss;
    ASSERT_TRUE(kiss.listen(QHostAddress::LocalHost));
    FirstStartDialog dialog(FirstStartAnswers{}, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    line(dialog, "callsign")->setText("N0CALL-99");
    QTest::keyClick(line(dialog, "callsign"), Qt::Key_Return);
    ASSERT_TRUE(dialog.findChild<QLabel*>("refusal")->isVisible());
    // The wait lets the layout settle after the refusal appears before the label heights are
    // checked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return everyLineShows(dialog); }));

    dialog.findChild<QComboBox*>("engineKind")->setCurrentIndex(1);
    line(dialog, "engineAddress")->setText("localhost");
    line(dialog, "enginePort")->setText(QString::number(kiss.serverPort()));
    dialog.findChild<QPushButton*>("testButton")->click();
    auto* said = dialog.findChild<QLabel*>("testOutcome");
    ASSERT_TRUE(QTest::qWaitFor([&] { return said->text().startsWith("Connected"); }));
    EXPECT_EQ(said->text().toStdString(),
              "Connected: a KISS TNC answers at localhost:" + std::to_string(kiss.serverPort()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return everyLineShows(dialog); }));
}

// An engine that answers the version request, one that takes the connection and says nothing,
// and a port nobody listens on.
TEST(FirstStartDialog, TestSaysWhatTheConnectionFound) {
    QTcpServer agw;
    ASSERT_TRUE(agw.listen(QHostAddress::LocalHost));
    // The fake AGW engine drains whatever request arrives and answers with an 'R' frame holding
    // eight bytes of data.
    QObject::connect(&agw, &QTcpServer::newConnection, [&agw] {
        QTcpSocket* client = agw.nextPendingConnection();
        QObject::connect(client, &QTcpSocket::readyRead, [client] {
            client->readAll();
            const auto answer = writeAgwFrame(0, 'R', "", "", std::string("\1\0\0\0\6\0\0\0", 8));
            client->write(answer->data(), static_cast<qint64>(answer->size()));
        });
    });
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Listening and then closing leaves a port that was just free, so connecting to it is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();

    FirstStartDialog dialog(FirstStartAnswers{}, nullptr);
    // The dialog waits 300 ms for an answer, which its message shows as "0.3 s".
    dialog.probe().setAnswerMilliseconds(300);
    const auto outcome = [&dialog](quint16 port) {
        auto* said = dialog.findChild<QLabel*>("testOutcome");
        dialog.findChild<QLineEdit*>("enginePort")->setText(QString::number(port));
        dialog.findChild<QPushButton*>("testButton")->click();
        // A result no longer begins with "Trying"; the wait gives up after 5000 ms.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !said->text().startsWith("Trying"); }, 5000));
        return said->text().toStdString();
    };
    EXPECT_EQ(outcome(agw.serverPort()), "Connected: AGW engine");
    EXPECT_EQ(outcome(silent.serverPort()),
              "No answer from 127.0.0.1:" + std::to_string(silent.serverPort()) + " in 0.3 s");
    EXPECT_EQ(outcome(closedPort),
              "Refused: nothing listens at 127.0.0.1:" + std::to_string(closedPort));

    // What was found belongs to the engine tested: another kind, address or port clears it.
    const std::pair<const char*, QString> changes[] = {
        {"enginePort", QString::number(agw.serverPort())},
        {"engineAddress", QStringLiteral("localhost")},
        {"engineKind", QString()},
    };
    // Each pass tests against the AGW server, checks that a result is shown, changes one thing,
    // and expects the result cleared. The address and kind are then put back, and the next outcome
    // call sets the port.
    for (const auto& [field, typed] : changes) {
        outcome(agw.serverPort());
        auto* said = dialog.findChild<QLabel*>("testOutcome");
        ASSERT_FALSE(said->text().isEmpty());
        // Only "engineKind" names a combo box; its index flips between 0 and 1.
        if (auto* kind = dialog.findChild<QComboBox*>(field)) {
            kind->setCurrentIndex(1 - kind->currentIndex());
        } else {
            // The other fields get their value with a "0" appended, so a port of 40123 becomes
            // 401230.
            line(dialog, field)->setText(typed + "0");
        }
        EXPECT_EQ(said->text(), QString()) << field;
        line(dialog, "engineAddress")->setText("127.0.0.1");
        dialog.findChild<QComboBox*>("engineKind")->setCurrentIndex(0);
    }
}

} // namespace
} // namespace velmora
