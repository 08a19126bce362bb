// The Stations Heard and Messages Received windows: lines, captions, details, snapshots, places.
#include "core/lists/list_lines.h"
#include "gui/lists/list_windows.h"
#include "support/even_columns.h"
#include "support/fakes.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

namespace velmora {
namespace {

using namespace Qt::StringLiterals;

// Reads the rows of List1 in order; the form must have that list.
QStringList listLines(const QWidget& form) {
    QStringList lines;
    const auto* list = form.findChild<QListWidget*>(QStringLiteral("List1"));
    for (int i = 0; i < list->count(); ++i) {
        lines << list->item(i)->text();
    }
    return lines;
}

// A line the core builds, as the list shows it: one character per byte.
QString shown(const std::string& line) {
    // fromLatin1 turns each byte into one QChar, so a shown line is exactly as long as the core's
    // line.
    return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
}

// Only fills the slots; the count is set separately with setBcount.
void fillStation(Form1& form, std::uint16_t index, const StationRecord& s) {
    form.setCallsign(s.callsign, index);
    form.setLat(s.Lat, index);
    form.setLon(s.Lon, index);
    form.setStatus(s.status, index);
    form.setPath(s.path, index);
    form.setComment(s.comment, index);
}

void doubleClickRow(QWidget& form, int row) {
    auto* list = form.findChild<QListWidget*>(QStringLiteral("List1"));
    // A row below 0 clicks the viewport's centre, where an empty list has no item.
    const QPoint at = row < 0 ? list->viewport()->rect().center()
                              : list->visualItemRect(list->item(row)).center();
    // A single click comes first, as it does with a real mouse.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

TEST(Form1, ListsStationsInFixedColumnsWithTheCountInTheCaption) {
    testing::ScriptedPrompt prompt;
    Form1 form(prompt);
    form.populateList1();
    EXPECT_TRUE(listLines(form).isEmpty());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Stations Heard [0]"));

    // A trailing blank and an overlong callsign test the columns. The expected lines come from
    // stationListLine, so the window only has to show them unchanged.
    const StationRecord first{"AB1CD-9 ", "5130.12N", "00007.45W", "Net", "WIDE1-1*", "Test"};
    const StationRecord second{"VERYLONGCALL-12", "", "", "", "Heard Direct", ""};
    fillStation(form, 0, first);
    fillStation(form, 1, second);
    form.setBcount(2);
    form.populateList1();

    EXPECT_EQ(listLines(form),
              (QStringList{shown(stationListLine(first)), shown(stationListLine(second))}));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Stations Heard [2]"));
    const auto* list = form.findChild<QListWidget*>(QStringLiteral("List1"));
    // The list's font must advance every character alike, so the columns line up.
    EXPECT_TRUE(testing::charactersAdvanceAlike(list->font()));
}

TEST(Form1, DoubleClickShowsEveryDetailOfTheStation) {
    testing::ScriptedPrompt prompt;
    Form1 form(prompt);
    form.show();
    form.populateList1();
    // The click finds no item, so no box is shown.
    doubleClickRow(form, -1); // an empty list: nothing to show
    EXPECT_TRUE(prompt.messages.empty());

    fillStation(form, 0, {"AB1CD", "", "", "", "", ""});
    fillStation(form, 1, {"VERYLONGCALL-12", "5130.12N", "00007.45W", "Net", "WIDE1-1*", "Hi"});
    form.setBcount(2);
    form.populateList1();
    doubleClickRow(form, 1);

    ASSERT_EQ(prompt.messages.size(), 1u);
    // Each field begins with a \r, and its label is padded to one width.
    EXPECT_EQ(prompt.messages[0], "\rCallsign:  VERYLONGCALL-12\rLatitude:  5130.12N"
                                  "\rLongitude: 00007.45W\rPath:      WIDE1-1*"
                                  "\rStatus:    Net\rComment:   Hi");
}

// Texts from the air are bytes: each byte above 0x7f is one Latin-1 character in every widget.
TEST(Form1, ShowsAirBytesAsLatin1InTheListAndTheDetailsBox) {
    testing::ScriptedPrompt prompt;
    Form1 form(prompt);
    form.show();
    const StationRecord station{"F\xe9LIX", "", "", "\xb0 \xff", "WIDE1-1*", "caf\xe9"};
    fillStation(form, 0, station);
    form.setBcount(1);
    form.populateList1();

    const QStringList lines = listLines(form);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(u"F\u00e9LIX"_s));
    EXPECT_TRUE(lines[0].contains(u" \u00b0 \u00ff"_s));
    // Converting back to Latin-1 gives exactly the core's bytes.
    EXPECT_EQ(lines[0].toLatin1().toStdString(), stationListLine(station));
    doubleClickRow(form, 0);
    ASSERT_EQ(prompt.messages.size(), 1u);
    // The message box takes its texts as UTF-8, like every other text of the program.
    EXPECT_EQ(prompt.messages[0], "\rCallsign:  F\xc3\xa9LIX\rLatitude:  \rLongitude: "
                                  "\rPath:      WIDE1-1*\rStatus:    \xc2\xb0 \xc3\xbf"
                                  "\rComment:   caf\xc3\xa9");
}

// Both list windows open at their first size and their list grows with them, the Close button
// staying under it.
TEST(ListWindows, TheListGrowsWithItsWindow) {
    testing::ScriptedPrompt prompt;
    Form1 stations(prompt);
    Form7 messages;
    for (QWidget* form : std::initializer_list<QWidget*>{&stations, &messages}) {
        form->show();
        auto* list = form->findChild<QListWidget*>(QStringLiteral("List1"));
        auto* close = form->findChild<QPushButton*>(QStringLiteral("Command1"));
        const QSize first = form->size();
        const QRect firstList = list->geometry();
        // The space between the list's bottom edge and the button's top, which must not change
        // when the window grows.
        const int gap = close->y() - list->geometry().bottom();
        // The window cannot be made smaller than the size it opens at.
        EXPECT_EQ(form->minimumSize(), first);
        form->resize(first + QSize(300, 200));
        EXPECT_EQ(list->size(), firstList.size() + QSize(300, 200))
            << form->objectName().toStdString();
        EXPECT_EQ(close->y() - list->geometry().bottom(), gap);
    }
}

TEST(Form1, IgnoresEntriesOutsideItsCopy) {
    testing::ScriptedPrompt prompt;
    Form1 form(prompt);
    form.setCallsign("FAR", 5000);
    form.setBcount(5000);
    form.populateList1();
    // The caption shows 1001, not the 5000 that was set.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Stations Heard [1001]"));
}

TEST(Form7, ListsMessagesCutToTheirColumns) {
    Form7 form;
    form.populateList1();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Messages Received [0]"));

    // 61 characters, more than the column shows.
    const MessageRecord message{"AB1CD-9 ", "NOCALL-9", std::string(61, 'x')};
    form.setFrom(message.from, 0);
    form.setTo(message.to, 0);
    form.setMessage(message.message, 0);
    form.setMcount(1);
    form.populateList1();

    EXPECT_EQ(listLines(form), QStringList{shown(messageListLine(message))});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Messages Received [1]"));
    // The whole message is the line's tool tip.
    EXPECT_EQ(form.findChild<QListWidget*>(QStringLiteral("List1"))->item(0)->toolTip(),
              QString(61, QLatin1Char('x')));
}

TEST(Form7, ShowsAirBytesAsLatin1) {
    Form7 form;
    const MessageRecord message{"F\xe9LIX", "NOCALL-9", "\xa1Hola!"};
    form.setFrom(message.from, 0);
    form.setTo(message.to, 0);
    form.setMessage(message.message, 0);
    form.setMcount(1);
    form.populateList1();
    const QStringList lines = listLines(form);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(u"F\u00e9LIX"_s));
    EXPECT_TRUE(lines[0].contains(u"\u00a1Hola!"_s));
    EXPECT_EQ(lines[0].toLatin1().toStdString(), messageListLine(message));
}

TEST(ListWindows, ControlBytesFromTheAirShowAsBlanksSoEachEntryStaysOneLine) {
    testing::ScriptedPrompt prompt;
    Form1 stations(prompt);
    // CR, LF, DEL and a tab; each must become one blank.
    const StationRecord station{"AB1CD-9", "", "", "Net\r\nopen\x7f", "", "x\ty"};
    fillStation(stations, 0, station);
    stations.setBcount(1);
    stations.populateList1();
    Form7 messages;
    // The length is given explicitly so the NUL stays in the string.
    const MessageRecord message{"AB1CD-9", "NOCALL-9", std::string("Hi\0there\n", 9)};
    messages.setFrom(message.from, 0);
    messages.setTo(message.to, 0);
    messages.setMessage(message.message, 0);
    messages.setMcount(1);
    messages.populateList1();

    const QString stationLine = listLines(stations).value(0);
    const QString messageLine = listLines(messages).value(0);
    // Same length as the core's line, so each control byte was replaced one for one.
    EXPECT_EQ(stationLine.size(), static_cast<qsizetype>(stationListLine(station).size()));
    EXPECT_TRUE(stationLine.contains(u"Net  open "_s)) << stationLine.toStdString();
    EXPECT_TRUE(messageLine.contains(u"Hi there "_s)) << messageLine.toStdString();
    for (const QString& line : {stationLine, messageLine}) {
        EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](QChar c) {
            return c.unicode() < 0x20 || c.unicode() == 0x7F;
        })) << line.toStdString();
    }
}

// The main window's MDI area with both tables behind the two menu items.
struct ListWindowsTest : ::testing::Test {
    testing::ScriptedPrompt prompt;
    QMdiArea area;
    // Declared before windows, so both tables outlive the ListWindows that refers to them.
    std::unique_ptr<StationTable> stations = std::make_unique<StationTable>();
    std::unique_ptr<MessageTable> messages = std::make_unique<MessageTable>();
    ListWindows windows{area, prompt, *stations, *messages};

    ListWindowsTest() {
        // The area is sized and shown before any list window opens in it.
        area.resize(1200, 800);
        area.show();
    }
    void hear(const std::string& call) {
        // Fills the slot at the current count, then tells the table about the call.
        stations->slot(stations->stationCount()) = {call, "", "", "", "Heard Direct", ""};
        stations->addStation(call);
    }
};

TEST_F(ListWindowsTest, StationListShowsASnapshotTakenWhenChosen) {
    hear("AB1CD-9 ");
    windows.menuStationList_Click();
    Form1* form = windows.stationsHeard();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(listLines(*form).size(), 1);

    // Heard after the window opened: its list keeps the snapshot.
    hear("EF2GH ");
    EXPECT_EQ(listLines(*form).size(), 1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Stations Heard [1]"));

    // Choosing the menu again reuses the same window and takes a new snapshot.
    windows.menuStationList_Click();
    EXPECT_EQ(windows.stationsHeard(), form);
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(listLines(*form).size(), 2);
    // The callsign is padded to its column before the path.
    EXPECT_TRUE(listLines(*form)[1].startsWith(QStringLiteral("EF2GH     Heard Direct")));
    EXPECT_EQ(area.activeSubWindow()->windowTitle(), QStringLiteral("Stations Heard [2]"));
}

TEST_F(ListWindowsTest, MessagesReceivedShowsASnapshotTakenWhenChosen) {
    messages->append("AB1CD-9 ", "NOCALL-9", "Hello");
    windows.menuMessagesReceived_Click();
    // Appended after the window opened, so it shows only after the next click.
    messages->append("AB1CD", "BLN1", "Club meeting");
    Form7* form = windows.messagesReceived();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Messages Received [1]"));
    windows.menuMessagesReceived_Click();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Messages Received [2]"));
    EXPECT_TRUE(listLines(*form)[1].startsWith(QStringLiteral("AB1CD     BLN1       Club")));
}

TEST_F(ListWindowsTest, WindowsOpenInTheirPlacesAndCloseWithTheirButton) {
    windows.menuStationList_Click();
    windows.menuMessagesReceived_Click();
    auto* stationsFrame = qobject_cast<QMdiSubWindow*>(windows.stationsHeard()->parentWidget());
    auto* messagesFrame = qobject_cast<QMdiSubWindow*>(windows.messagesReceived()->parentWidget());
    ASSERT_NE(stationsFrame, nullptr);
    ASSERT_NE(messagesFrame, nullptr);
    EXPECT_EQ(stationsFrame->pos(), QPoint(0, 0));
    // The second window's frame opens below the first.
    EXPECT_EQ(messagesFrame->pos(), QPoint(0, 27));
    EXPECT_FALSE(stationsFrame->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(stationsFrame->windowFlags() & Qt::WindowMaximizeButtonHint);

    QTest::mouseClick(windows.stationsHeard()->findChild<QPushButton*>(QStringLiteral("Command1")),
                      Qt::LeftButton);
    // Closing deletes the window later; running deferred deletes now lets the pointer clear.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows.stationsHeard(), nullptr);
    EXPECT_EQ(area.subWindowList().size(), 1);

    hear("AB1CD-9 ");
    windows.menuStationList_Click();
    ASSERT_NE(windows.stationsHeard(), nullptr);
    EXPECT_EQ(listLines(*windows.stationsHeard()).size(), 1);
    // Reopening makes a new window, so there are two sub-windows again.
    EXPECT_EQ(area.subWindowList().size(), 2);
}

} // namespace
} // namespace velmora
