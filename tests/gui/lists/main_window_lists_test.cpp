// The main window's part in reception: frames from the link reach the tables and the status
// line, failures reach velmora.err, and the Action menu opens the two list windows.
#include "app/main_window_fixture.h"
#include "core/station/message_table.h"
#include "core/station/reception_handler.h"
#include "core/station/station_context.h"
#include "core/station/station_table.h"
#include "gui/link/engine_link.h"
#include "gui/lists/messages_received_window.h"
#include "gui/lists/stations_heard_window.h"
#include "support/monitor_texts.h"

#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace velmora::testing {
namespace {

AgwFrame heard(const std::string& from, const std::string& info) {
    return monitorFrame(from, "WIDE1-1*", info);
}

class MainWindowListsTest : public MainWindowTest {
protected:
    MainWindowListsTest() {
        writeConfig("CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=1\r\nBEACON_COMMENT=On the road\r\n");
        window.MDIForm_Load();
    }
    void receive(const AgwFrame& frame) { emit window.session().link().frameReceived(frame); }
};

TEST_F(MainWindowListsTest, FramesFromTheLinkFillTheTablesAndTheStatusLine) {
    // Bytes from the air are Latin-1 characters on the status line too.
    const AgwFrame bulletin = heard("EF2GH", ":BLN1     :Club meeting \xe0 8");
    receive(heard("AB1CD-9", "!5130.12N/00007.45W-Test"));
    receive(bulletin);

    EXPECT_TRUE(statusLine().contains(QStringLiteral("Club meeting \u00e0 8")));
    // Every byte in order, the CRs as a visible mark and the closing NUL as a blank.
    QString shown =
        QString::fromLatin1(bulletin.data.data(), static_cast<qsizetype>(bulletin.data.size()));
    shown.replace(QLatin1Char('\r'), QChar(0x21B5)).replace(QChar(0), QLatin1Char(' '));
    EXPECT_EQ(statusLine(), shown);
    ASSERT_EQ(window.session().station().stations().getBeaconCount(), 2);
    std::string lat, lon, call, status, path;
    window.session().station().stations().getBeaconItem(lat, lon, call, status, path, 0);
    EXPECT_EQ(call + lat + lon + path, "AB1CD-9 5130.12N00007.45WWIDE1-1*");
    EXPECT_EQ(window.session().station().messages().messageCount(), 1);
    EXPECT_EQ(window.session().settings().beaconComment, "On the road");
}

TEST_F(MainWindowListsTest, AnAckThatCannotBeSentIsRecordedInTheErrorLog) {
    const AgwFrame message = heard("AB1CD-9", ":NOCALL-9 :Hello{12");
    receive(message); // the link is not open

    EXPECT_EQ(home.read("velmora.err"), "\"Ack not sent error:" + message.data + "\"\r\n");
    EXPECT_EQ(window.session().station().messages().messageCount(), 1);
}

TEST_F(MainWindowListsTest, ActionMenuOpensBothListWindowsWithCopiesOfTheTables) {
    receive(heard("AB1CD-9", ">101500zNet open"));
    receive(heard("EF2GH", ":BLN1     :Club meeting"));

    action("menuStationList")->trigger();
    action("menuMessagesReceived")->trigger();

    auto* form1 = window.findChild<Form1*>(QStringLiteral("Form1"));
    auto* form7 = window.findChild<Form7*>(QStringLiteral("Form7"));
    ASSERT_NE(form1, nullptr);
    ASSERT_NE(form7, nullptr);
    EXPECT_EQ(form1->windowTitle(), QStringLiteral("Stations Heard [2]"));
    EXPECT_EQ(form7->windowTitle(), QStringLiteral("Messages Received [1]"));
    EXPECT_EQ(window.mdiArea()->subWindowList().size(), 3); // with start-up's WayPoint window
    EXPECT_TRUE(form1->findChild<QListWidget*>(QStringLiteral("List1"))
                    ->item(0)
                    ->text()
                    .startsWith(QStringLiteral("AB1CD-9   WIDE1-1")));
}

// The details box adds the symbol and what else the report gives in words to the Parts' fields.
TEST_F(MainWindowListsTest, StationDetailsNameTheSymbolAndTheWeatherInWords) {
    receive(heard("N3FJA", "@101806z4106.12N/07559.55W_255/003g012t076r000p003P000h57b10075"));
    action("menuStationList")->trigger();
    auto* form1 = window.findChild<Form1*>(QStringLiteral("Form1"));
    ASSERT_NE(form1, nullptr);
    auto* list = form1->findChild<QListWidget*>(QStringLiteral("List1"));
    list->setCurrentRow(0);
    emit list->itemDoubleClicked(list->item(0));
    ASSERT_FALSE(prompt.messages.empty());
    const std::string& details = prompt.messages.back();
    for (const char* words : {"\rSymbol:    weather station (/_)", "\rHumidity 57 %",
                              "\rWind from 255\u00b0 at 3 mph", "\rTemperature 76 \u00b0F"}) {
        EXPECT_NE(details.find(words), std::string::npos) << words << " in " << details;
    }
}

} // namespace
} // namespace velmora::testing
