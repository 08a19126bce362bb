// The Station Setup dialog: filling, focus-lost rules, OK (write, start again, close), Cancel.
#include "core/station/message_table.h"
#include "core/station/station_context.h"
#include "gui/app/splash_window.h"
#include "gui/app/station_setup_dialog.h"
#include "gui/link/engine_link.h"
#include "main_window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace velmora::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A maps folder that exists: Setup refuses one that does not.
const std::string kMaps = std::filesystem::temp_directory_path().string();

// The settings file the fixture loads before each test. '|' stands where the dialog shows ',', as
// the filled fields and the saved file in later tests show.
const std::string kConfig = "CALLSIGN=AB1CD-9\r\n"
                            "TX_ON_PORT=2\r\n"
                            "UNPROTO=APRS|WIDE1-1\r\n"
                            "AGW_WINSOCK_IP=127.0.0.1\r\n"
                            "AGW_WINSOCK_PORT=1\r\n"
                            "BEACON_INTERVAL=5\r\n"
                            "BEACON_COMMENT=Rolling| slowly\r\n"
                            "MAPS_DIR=" +
                            kMaps + "\r\n";

class StationSetupTest : public MainWindowTest {
protected:
    // Opens Setup through its menu action and finds the dialog by object name. The result is null
    // if no Form6 exists.
    Form6* open() {
        action("menuSetup")->trigger();
        return window.findChild<Form6*>("Form6");
    }
    QLineEdit* box(Form6* form, const char* name) { return form->findChild<QLineEdit*>(name); }
    // Sends a synthetic FocusOut straight to the widget. Focus-lost rules run even though the test
    // window never really holds focus.
    void loseFocus(QWidget* widget) {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(widget, &event);
    }
    // Every test starts with kConfig on disk and loaded into the main window.
    void SetUp() override {
        writeConfig(kConfig);
        window.MDIForm_Load();
    }
};

TEST_F(StationSetupTest, OpensFilledFromTheSettingsWithTheFieldsInScreenOrder) {
    Form6* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Station Setup");
    std::vector<std::pair<std::string, std::string>> fields;
    // Walks the focus chain from the callsign box until it comes back round, keeping only line
    // edits. The recorded order is therefore the tab order.
    QWidget* w = box(form, "Text1");
    do {
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            fields.emplace_back(edit->objectName().toStdString(), edit->text().toStdString());
        }
        w = w->nextInFocusChain();
    } while (w != box(form, "Text1"));
    // Unset fields show their defaults: the symbol "/-", a beacon of 0 minutes and the
    // rotate.aprs2.net server. The '|' of the file appears as ','.
    EXPECT_THAT(
        fields,
        ElementsAre(std::pair{"Text1", "AB1CD-9"}, std::pair{"Text5", "5"}, std::pair{"Text2", "2"},
                    std::pair{"Text3", "APRS,WIDE1-1"}, std::pair{"Text4", "Rolling, slowly"},
                    std::pair{"Text6", kMaps}, std::pair{"Text7", "127.0.0.1"},
                    std::pair{"Text8", "1"}, std::pair{"MyLat", ""}, std::pair{"MyLon", ""},
                    std::pair{"Locator", ""}, std::pair{"MySymbol", "/-"},
                    std::pair{"PositionBeaconMinutes", "0"}, std::pair{"MyPhg", ""},
                    std::pair{"MyComment", ""}, std::pair{"AprsIsServer", "rotate.aprs2.net:14580"},
                    std::pair{"AprsIsPasscode", ""}, std::pair{"AprsIsFilter", ""}));
}

// The own position's fields are named by their captions, the interval's with its unit.
TEST_F(StationSetupTest, OwnPositionFieldsAreNamedByTheirCaptions) {
    Form6* form = open();
    const std::pair<const char*, const char*> names[] = {
        {"MyLat", "Latitude (degrees, south negative)"},
        {"MyLon", "Longitude (degrees, west negative)"},
        {"Locator", "Maidenhead locator"},
        {"MySymbol", "Symbol (table and code)"},
        {"PositionBeaconMinutes", "Position beacon every (minutes, 0 = off)"},
        {"MyPhg", "PHG digits (power, height, gain, direction)"},
        {"MyComment", "Comment with my position"},
        {"Text5", "Route playback beacon every (minutes)"},
        {"Text4", "Route playback comment"},
    };
    for (const auto& [field, caption] : names) {
        // Each caption label is found by the field's name plus "Label". It must be the field's
        // buddy and carry the same text as the field's accessible name.
        auto* label = form->findChild<QLabel*>(QString::fromLatin1(field) + "Label");
        ASSERT_NE(label, nullptr) << field;
        EXPECT_EQ(label->buddy(), box(form, field)) << field;
        // The '&' access-key marker is removed before comparing, and the accessible name has none.
        EXPECT_EQ(QString(label->text()).remove('&'), caption);
        EXPECT_EQ(box(form, field)->accessibleName(), caption);
    }
}

TEST_F(StationSetupTest, ALocatorFillsInTheCentreOfItsSquareAndEditingTheDegreesClearsIt) {
    // The cases run in order and each builds on the last. IO91 gives the centre of its square,
    // 51.5 and -1. Six characters give the sub-square's centre, for example io91wm gives 51.520833
    // and -0.125. A fifth character alone leaves the square's centre set while typing QF56. IO9
    // leaves the degrees of the case before.
    const struct {
        const char* typed;
        const char* lat;
        const char* lon;
    } cases[] = {
        {"IO91", "51.5", "-1"},
        {"io91wm", "51.520833", "-0.125"},
        {"QF56OD", "-33.854167", "151.208333"},
        {"QF56o", "-33.5", "151"}, // the square until the sub-square is whole
        {"IO9", "-33.5", "151"},   // not a locator: the degrees stay
    };
    Form6* form = open();
    for (const auto& c : cases) {
        box(form, "Locator")->clear();
        // keyClicks types one character at a time, so every prefix of the locator passes through
        // the box.
        QTest::keyClicks(box(form, "Locator"), c.typed);
        EXPECT_EQ(box(form, "MyLat")->text(), c.lat) << c.typed;
        EXPECT_EQ(box(form, "MyLon")->text(), c.lon) << c.typed;
    }
    // Typing into the latitude afterwards empties the locator, so the two never disagree.
    QTest::keyClicks(box(form, "MyLat"), "1");
    EXPECT_EQ(box(form, "Locator")->text(), "");
}

// What can still become a locator is left to the typing; anything else is said under the box.
TEST_F(StationSetupTest, ALocatorThatCannotBeOneIsSaidUnderItsBox) {
    // Prefixes of a valid locator, and the empty box, show no note. A wrong character, a seventh
    // character or plain degrees do.
    const struct {
        const char* typed;
        bool said;
    } cases[] = {
        {"", false},  {"I", false},   {"IO9", false},   {"IO91w", false},  {"io91wm", false},
        {"ZZ", true}, {"IO9x", true}, {"IO91WZ", true}, {"IO91wm7", true}, {"51.5", true},
    };
    Form6* form = open();
    auto* note = form->findChild<QLabel*>("LocatorNote");
    ASSERT_NE(note, nullptr);
    for (const auto& c : cases) {
        // setText puts in the whole value at once, unlike the character-by-character typing of the
        // locator test.
        box(form, "Locator")->setText(c.typed);
        EXPECT_EQ(note->isVisibleTo(form), c.said) << c.typed;
    }
    EXPECT_THAT(note->text().toStdString(), HasSubstr("Maidenhead locator must be"));
}

// Typing starts in the callsign, and every caption carries an access key of its own.
TEST_F(StationSetupTest, OpensOnTheCallsignWithAnAccessKeyOnEveryCaption) {
    Form6* form = open();
    EXPECT_EQ(form->focusWidget(), box(form, "Text1"));
    std::map<QChar, QString> keys;
    // Records the upper-cased character after '&' in each caption. ASSERT_GE inside the lambda
    // only leaves the lambda. The stream after EXPECT_FALSE runs only on failure, so keys[key]
    // adds no entry when keys are unique.
    const auto take = [&](const QString& text) {
        const qsizetype at = text.indexOf('&');
        ASSERT_GE(at, 0) << text.toStdString() << " has no access key";
        const QChar key = text.at(at + 1).toUpper();
        EXPECT_FALSE(keys.contains(key))
            << text.toStdString() << " shares its key with " << keys[key].toStdString();
        keys[key] = text;
    };
    // Only labels with a buddy count; labels that name no field need no access key.
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        if (label->buddy() != nullptr) {
            take(label->text());
        }
    }
    for (const QCheckBox* check : form->findChildren<QCheckBox*>()) {
        take(check->text());
    }
    take(form->findChild<QGroupBox*>("AprsIs")->title());
    // Checkboxes and the APRS-IS group title are counted too, at least twenty unique keys in all.
    EXPECT_GE(keys.size(), 20U);
    auto* kind = form->findChild<QComboBox*>("EngineKind");
    // Switching to KISS renames the address captions. Each keeps an access key: K for the IP and t
    // for the port.
    kind->setCurrentIndex(kind->findText("KISS over TCP"));
    EXPECT_EQ(form->findChild<QLabel*>("Text7Label")->text(), "&KISS TNC IP");
    EXPECT_EQ(form->findChild<QLabel*>("Text8Label")->text(), "KISS Por&t");
}

// Without a position the default filter hears messages, and the dialog says why.
TEST_F(StationSetupTest, TheDefaultFilterSaysWhatItHears) {
    Form6* form = open();
    auto* note = form->findChild<QLabel*>("AprsIsFilterNote");
    ASSERT_NE(note, nullptr);
    // Until a position is typed, the note explains that the default filter hears only messages.
    EXPECT_THAT(note->text().toStdString(), HasSubstr("messages only (t/m)"));
    EXPECT_THAT(note->text().toStdString(), HasSubstr("Without my position"));
    box(form, "MyLat")->setText("51.5");
    box(form, "MyLon")->setText("-0.12");
    // Once both degrees are set, the note switches to the 100 km range around the position.
    EXPECT_EQ(note->text().toStdString(), "Empty: stations within 100 km of my position.");
}

TEST_F(StationSetupTest, OpeningAgainRefillsTheSameDialogAndDropsEdits) {
    Form6* form = open();
    box(form, "Text4")->setText("unsaved");
    // A second open shows the same dialog object. It is refilled from the settings, so the unsaved
    // comment is gone.
    EXPECT_EQ(open(), form);
    EXPECT_EQ(box(form, "Text4")->text(), "Rolling, slowly");
}

TEST_F(StationSetupTest, CallsignIsUpperCasedWhenItLosesTheFocus) {
    Form6* form = open();
    box(form, "Text1")->setText("ab1cd-9");
    loseFocus(box(form, "Text1"));
    EXPECT_EQ(box(form, "Text1")->text(), "AB1CD-9");
}

TEST_F(StationSetupTest, MapDirectoryIsTrimmedAndCheckedWhenItLosesTheFocus) {
    // The maps folder holds one .INF file and the empty folder holds none. Only the empty one
    // draws the warning box.
    std::filesystem::create_directories(home.path() / "maps");
    home.write("maps/Town.INF", "calibration");
    std::filesystem::create_directories(home.path() / "empty");
    const std::string maps = (home.path() / "maps").string();
    const std::string empty = (home.path() / "empty").string();
    struct Case {
        std::string typed;
        std::string kept;
        bool noted;
        bool warned;
    };
    // One trailing '/' or '\' is removed with a status note. A doubled separator loses only one. A
    // bare "/" and an empty box are kept as typed, with no note and no warning.
    const std::vector<Case> cases{
        {maps + "/", maps, true, false},
        {maps + "\\", maps, true, false},
        {maps, maps, false, false},
        {empty + "/", empty, true, true},
        {empty + "//", empty + "/", true, true}, // one separator goes at a time
        {"/", "/", false, false},
        {"", "", false, false},
    };
    window.statusLine().setNoteMilliseconds(0); // each case starts from a plain status line
    Form6* form = open();
    for (const Case& c : cases) {
        // Messages and the status line are reset each round, so a note or warning is tied to its
        // own case.
        prompt.messages.clear();
        window.statusLine().setText("before");
        box(form, "Text6")->setText(QString::fromStdString(c.typed));
        loseFocus(box(form, "Text6"));
        EXPECT_EQ(box(form, "Text6")->text().toStdString(), c.kept) << c.typed;
        EXPECT_EQ(statusLine() == "Trailing Slash Removed From MapDirectory", c.noted) << c.typed;
        EXPECT_EQ(prompt.messages,
                  c.warned ? std::vector<std::string>{"No Maps Found In The Specified MapDirectory"}
                           : std::vector<std::string>{})
            << c.typed;
    }
}

TEST_F(StationSetupTest, OkWritesEveryFieldStartsAgainAndCloses) {
    // An extra MDI subwindow checks that OK's restart leaves other windows open.
    QMdiSubWindow* other = window.mdiArea()->addSubWindow(new QWidget);
    other->show();
    // A file with only two keys makes the save append the rest, which fixes the expected text
    // below.
    home.write("velmora.ini", "CALLSIGN=AB1CD-9\r\nAGW_WINSOCK_PORT=1\r\n");
    Form6* form = open();
    // Lower-case callsign and path test the upper-casing on save. Commas in the comments test
    // their saving as '|'.
    box(form, "Text1")->setText("n0call-3");
    box(form, "Text2")->setText("1");
    box(form, "Text3")->setText("apras,wide2-2");
    box(form, "Text4")->setText("On the road, slowly");
    box(form, "Text5")->setText("10");
    box(form, "Text6")->setText(QString::fromStdString(kMaps));
    box(form, "Text7")->setText("localhost");
    box(form, "Text8")->setText("2");
    box(form, "MyLat")->setText("51.5208");
    box(form, "MyLon")->setText("-0.125");
    box(form, "MySymbol")->setText("/>");
    box(form, "PositionBeaconMinutes")->setText("45");
    box(form, "MyPhg")->setText("5132");
    box(form, "MyComment")->setText("Club hut, open Sundays");
    form->findChild<QCheckBox*>("MessageSound")->setChecked(true);
    bool splashSeen = false;
    // Every clock reading during the restart looks for a visible frmSplash. One seen at any
    // reading fails the test.
    clock.onReading = [&] {
        for (const QWidget* splash : window.findChildren<frmSplash*>()) {
            splashSeen = splashSeen || splash->isVisible();
        }
    };

    // Command1 is OK.
    form->findChild<QPushButton*>("Command1")->click();

    // Keys missing from the file are appended, so their order is the order of the writes.
    EXPECT_EQ(home.read("velmora.ini"), "CALLSIGN=N0CALL-3\r\n"
                                        "AGW_WINSOCK_PORT=2\r\n"
                                        "TX_ON_PORT=1\r\n"
                                        "UNPROTO=APRAS|WIDE2-2\r\n"
                                        "AGW_WINSOCK_IP=localhost\r\n"
                                        "BEACON_INTERVAL=10\r\n"
                                        "BEACON_COMMENT=On the road| slowly\r\n"
                                        "MAPS_DIR=" +
                                            kMaps +
                                            "\r\n"
                                            "MY_LAT=51.5208\r\n"
                                            "MY_LON=-0.125\r\n"
                                            "MY_SYMBOL=/>\r\n"
                                            "POSITION_BEACON_MINUTES=45\r\n"
                                            "MY_PHG=5132\r\n"
                                            "MY_COMMENT=Club hut| open Sundays\r\n"
                                            "ENGINE_KIND=AGW\r\n"
                                            "APRS_IS=OFF\r\n"
                                            "APRS_IS_SERVER=rotate.aprs2.net:14580\r\n"
                                            "APRS_IS_PASSCODE=\r\n"
                                            "APRS_IS_FILTER=\r\n"
                                            "APRS_IS_SEND=ON\r\n"
                                            "MESSAGE_SOUND=ON\r\n");
    // The session's settings must match what was written, with the file's '|' turned back into
    // ','.
    const Settings& s = window.session().settings();
    EXPECT_EQ(s.ownCallsign, "N0CALL-3");
    EXPECT_EQ(s.unprotoAddress, "APRAS,WIDE2-2");
    EXPECT_EQ(s.unprotoPort, 1);
    EXPECT_EQ(s.beaconComment, "On the road, slowly");
    EXPECT_EQ(s.myLat, "51.5208");
    EXPECT_EQ(s.myLon, "-0.125");
    EXPECT_EQ(s.mySymbol, "/>");
    EXPECT_EQ(s.positionBeaconMinutes, 45);
    EXPECT_EQ(s.myPhg, "5132");
    EXPECT_EQ(s.myComment, "Club hut, open Sundays");
    EXPECT_TRUE(s.messageSound);
    EXPECT_FALSE(splashSeen) << "the splash is the first start's alone";
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(window.mdiArea()->subWindowList().contains(other)); // other windows stay
    EXPECT_THAT(endCodes, IsEmpty());
}

TEST_F(StationSetupTest, StationsAndMessagesHeardSurviveOk) {
    // A raw AGW monitor frame of kind 'U': a header line, then the APRS text, ended by CR and a
    // NUL.
    AgwFrame frame;
    frame.kind = 'U';
    const std::string header =
        " 1:Fm AB1CD-9 To APRS Via WIDE1-1 <UI pid=F0 Len=24 PF=0 >[20:51:59]\r";
    frame.data = header + "!5130.12N/00007.45W-Test\r" + std::string(1, '\0');
    emit window.session().link().frameReceived(frame);
    // The second frame is a bulletin (addressee BLN1, padded to nine characters). It is counted as
    // a message, not as a beacon.
    frame.data = header + ":BLN1     :Club meeting\r" + std::string(1, '\0');
    emit window.session().link().frameReceived(frame);
    ASSERT_EQ(window.session().station().stations().getBeaconCount(), 1);
    ASSERT_EQ(window.session().station().messages().messageCount(), 1);

    // OK restarts the station, and the heard station and message must still be counted afterwards.
    open()->findChild<QPushButton*>("Command1")->click();

    EXPECT_EQ(window.session().station().stations().getBeaconCount(), 1);
    EXPECT_EQ(window.session().station().messages().messageCount(), 1);
    EXPECT_THAT(endCodes, IsEmpty());
}

// Start-up connects to the engine named in the file; OK closes that connection and opens one to
// the engine the dialog names.
TEST_F(StationSetupTest, OkClosesTheConnectionAndConnectsWithTheNewSettings) {
    // Two listeners on free local ports. The file names the first, and the dialog switches to the
    // second.
    QTcpServer first;
    QTcpServer second;
    ASSERT_TRUE(first.listen(QHostAddress::LocalHost));
    ASSERT_TRUE(second.listen(QHostAddress::LocalHost));
    writeConfig("CALLSIGN=AB1CD-9\r\nAGW_WINSOCK_PORT=" + std::to_string(first.serverPort()) +
                "\r\n");
    window.MDIForm_Load();
    // Start-up must first connect to the first server and see its link open. Only then does OK
    // have a connection to close.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.hasPendingConnections(); }));
    QTcpSocket* engine = first.nextPendingConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.session().link().isOpen(); }));

    Form6* form = open();
    box(form, "Text8")->setText(QString::number(second.serverPort()));
    form->findChild<QPushButton*>("Command1")->click();

    EXPECT_TRUE(QTest::qWaitFor([&] { return second.hasPendingConnections(); }));
    // The old engine socket going unconnected shows that OK closed the first connection.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return engine->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(window.session().settings().agwPort, std::to_string(second.serverPort()));
    // No message box is expected when the connection closes on purpose.
    EXPECT_THAT(prompt.messages, IsEmpty()); // closing on purpose is not reported
}

// The engine's kind comes from a list; the address fields follow it, and OK connects to a KISS
// engine that needs no requests and answers nothing.
TEST_F(StationSetupTest, ChoosingKissRelabelsSavesAndConnectsAsKiss) {
    QTcpServer kiss;
    ASSERT_TRUE(kiss.listen(QHostAddress::LocalHost));
    Form6* form = open();
    auto* kind = form->findChild<QComboBox*>("EngineKind");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->currentText(), "AGW");
    // 8000 is typed first so the switch has a usual port to trade. KISS shows 8001, and going back
    // to AGW shows 8000 again.
    box(form, "Text8")->setText("8000");
    kind->setCurrentIndex(kind->findText("KISS over TCP"));
    EXPECT_EQ(QString(form->findChild<QLabel*>("Text8Label")->text()).remove('&'), "KISS Port");
    EXPECT_EQ(box(form, "Text8")->text(), "8001"); // the usual port of the other kind moves
    kind->setCurrentIndex(kind->findText("AGW"));
    EXPECT_EQ(box(form, "Text8")->text(), "8000");
    kind->setCurrentIndex(kind->findText("KISS over TCP"));
    // The real port goes in after the last switch, so the relabelling cannot change it.
    box(form, "Text8")->setText(QString::number(kiss.serverPort()));
    form->findChild<QPushButton*>("Command1")->click();

    EXPECT_THAT(home.read("velmora.ini"), HasSubstr("ENGINE_KIND=KISS\r\n"));
    EXPECT_EQ(window.session().settings().engineKind, EngineKind::Kiss);
    ASSERT_TRUE(QTest::qWaitFor([&] { return kiss.hasPendingConnections(); }));
    // The KISS server never writes, yet the link must reach Connected with no reply.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.session().link().linkStatus().state == LinkState::Connected; }));
    EXPECT_EQ(window.session().link().indicatorText().toStdString(),
              "KISS 127.0.0.1:" + std::to_string(kiss.serverPort()) + ": connected");
    // Opening again shows the saved kind, not the AGW default.
    EXPECT_EQ(open()->findChild<QComboBox*>("EngineKind")->currentText(), "KISS over TCP");
}

// A serial TNC (its device in the configuration file) is kept by Setup, not turned into AGW.
TEST_F(StationSetupTest, ASerialTncIsOfferedSavedAndShownAgain) {
    Form6* form = open();
    auto* kind = form->findChild<QComboBox*>("EngineKind");
    ASSERT_NE(kind, nullptr);
    // Only the kind is changed, and the file keeps KISS_SERIAL.
    kind->setCurrentIndex(kind->findText("KISS serial TNC"));
    form->findChild<QPushButton*>("Command1")->click();

    EXPECT_THAT(home.read("velmora.ini"), HasSubstr("ENGINE_KIND=KISS_SERIAL\r\n"));
    EXPECT_EQ(window.session().settings().engineKind, EngineKind::KissSerial);
    EXPECT_EQ(open()->findChild<QComboBox*>("EngineKind")->currentText(), "KISS serial TNC");
}

TEST_F(StationSetupTest, CancelWritesNothing) {
    Form6* form = open();
    box(form, "Text1")->setText("CHANGED");
    // Command2 is Cancel, and the file must stay byte for byte as kConfig.
    form->findChild<QPushButton*>("Command2")->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(home.read("velmora.ini"), kConfig);
}

TEST_F(StationSetupTest, EnterSavesAndEscapeCancelsFromAnyField) {
    // QPointer turns null if Escape deletes the dialog, so the check accepts a deleted or a hidden
    // form.
    QPointer<Form6> form = open();
    box(form, "Text4")->setText("typed, then thought better of");
    QTest::keyClick(box(form, "Text4"), Qt::Key_Escape);
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    EXPECT_EQ(home.read("velmora.ini"), kConfig);

    form = open();
    box(form, "Text4")->setText("Keyed in");
    // Return in a line edit acts as OK and saves the typed comment.
    QTest::keyClick(box(form, "Text4"), Qt::Key_Return);
    EXPECT_THAT(home.read("velmora.ini"), HasSubstr("BEACON_COMMENT=Keyed in\r\n"));
}

TEST_F(StationSetupTest, AFileThatCannotBeWrittenKeepsTheDialogOpen) {
    Form6* form = open();
    // A non-empty folder named velmora.tmp makes the save fail.
    std::filesystem::create_directories(home.path() / "velmora.tmp" / "in-the-way");
    box(form, "Text1")->setText("NEW");
    // An unchanged count of clock readings is the test's sign that nothing started again after the
    // failed save.
    const int readingsBefore = clock.readings;
    form->findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(prompt.messages.size(), 1u); // one box, not one per field
    EXPECT_EQ(home.read("velmora.ini"), kConfig);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(clock.readings, readingsBefore);
}

TEST_F(StationSetupTest, OkRefusesValuesThatWouldBreakTheNextStart) {
    const struct {
        const char* field;
        const char* typed;
        const char* said;
    } cases[] = {
        {"Text1", "   ", "Please enter a callsign"},
        {"Text1", "N0CALL-99", "SSID from 0 to 15"},
        {"Text1", "TOOLONGCALL-1", "Callsign must be 1 to 6"},
        {"Text1", "AB CD", "Callsign must be"},
        {"Text2", "abc", "Unproto port must be a whole number from 0 to 15"},
        {"Text3", "GARBAGE PATH!!", "Unproto address must be callsigns"},
        {"Text7", "hello world", "AGW WinSock IP must be"},
        {"Text8", "abc", "AGW Port must be"},
        {"Text8", "0", "AGW Port must be"},
        {"Text8", "65536", "AGW Port must be"},
        {"Text5", "xyz", "Route playback beacon interval must be"},
        {"Text5", "1441", "from 1 to 1440"},
        {"MyLat", "91", "Latitude must be decimal degrees from -90 to 90"},
        {"MyLon", "west", "Longitude must be decimal degrees from -180 to 180"},
        {"MySymbol", "/", "Symbol must be two printable characters"},
        {"PositionBeaconMinutes", "1441", "whole number of minutes from 0 (off) to 1440"},
        {"MyPhg", "5139", "PHG must be four digits"},
        {"MyComment", "a | b", "Comment must be at most 43 characters"},
        {"Text6", "/no/such/maps/folder", "Map directory must be a folder that exists"},
        {"Text6", "", "Map directory must be a folder that exists"},
        {"Locator", "IO9", "Maidenhead locator must be 4 or 6 characters"},
        {"Locator", "ZZ99", "Maidenhead locator must be 4 or 6 characters"},
    };
    // Each case reopens the dialog, which drops the bad value of the case before. The comment is
    // then edited and focused, so the checks show that focus jumps to the refused field and other
    // edits stay.
    for (const auto& c : cases) {
        Form6* form = open();
        box(form, c.field)->setText(c.typed);
        box(form, "Text4")->setText("edited");
        box(form, "Text4")->setFocus();
        prompt.messages.clear();
        // Exactly one message per refusal: the first bad field stops the save.
        form->findChild<QPushButton*>("Command1")->click();
        ASSERT_EQ(prompt.messages.size(), 1U) << c.field << " " << c.typed;
        EXPECT_THAT(prompt.messages[0], HasSubstr(c.said));
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->focusWidget(), box(form, c.field)) << "the focus goes back to the field";
        EXPECT_EQ(box(form, "Text4")->text(), "edited") << "the edits stay";
        EXPECT_EQ(home.read("velmora.ini"), kConfig) << "nothing saved";
        EXPECT_TRUE(endCodes.empty());
    }
}

// The internet section: refused only while it is on, its passcode hidden, its filter's default
// following the position typed, and saved with the file kept from other users.
TEST_F(StationSetupTest, InternetSectionIsCheckedSavedAndKeepsThePasscodeHidden) {
    Form6* form = open();
    auto* section = form->findChild<QGroupBox*>("AprsIs");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->accessibleName(), "Internet (APRS-IS)");
    EXPECT_FALSE(section->isChecked());
    // The passcode box hides what is typed. The filter's placeholder shows the default that an
    // empty filter stands for.
    EXPECT_EQ(box(form, "AprsIsPasscode")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(box(form, "AprsIsFilter")->placeholderText(), "t/m");
    box(form, "MyLat")->setText("51.5");
    box(form, "MyLon")->setText("-0.12");
    // With a position, the placeholder becomes a 100 km range filter around it.
    EXPECT_EQ(box(form, "AprsIsFilter")->placeholderText(), "r/51.5/-0.12/100");

    // The server is checked only once the section is switched on.
    box(form, "AprsIsServer")->setText("no port");
    section->setChecked(true);
    prompt.messages.clear();
    form->findChild<QPushButton*>("Command1")->click();
    ASSERT_EQ(prompt.messages.size(), 1U);
    EXPECT_THAT(prompt.messages[0], HasSubstr("APRS-IS server must be host:port"));

    box(form, "AprsIsServer")->setText("127.0.0.1:14580");
    box(form, "AprsIsPasscode")->setText("18403");
    form->findChild<QCheckBox*>("AprsIsSend")->setChecked(false);
    form->findChild<QPushButton*>("Command1")->click();
    const Settings& s = window.session().settings();
    EXPECT_TRUE(s.aprsIsOn);
    EXPECT_EQ(s.aprsIsServer, "127.0.0.1:14580");
    EXPECT_EQ(s.aprsIsPasscode, "18403");
    // An empty filter is saved empty, not as the placeholder.
    EXPECT_EQ(s.aprsIsFilter, "");
    EXPECT_FALSE(s.aprsIsSend);
    // After saving, the settings file has no read permission for group or others.
    EXPECT_EQ(QFile(QString::fromStdString((home.path() / "velmora.ini").string())).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              0);
}

// A position typed in where none was set turns a beacon that is off on; one already set, or an
// interval already chosen, is left alone.
TEST_F(StationSetupTest, ANewlySetPositionTurnsABeaconThatIsOffOnEveryThirtyMinutes) {
    const struct {
        // From top to bottom: with no position before, 0 minutes becomes 30. A chosen 15 stays. A
        // position already in the file leaves 0 alone.
        const char* position; // lines of the file before
        const char* minutes;  // as the field holds it when the position is typed
        const char* saved;
    } cases[] = {
        {"", "0", "30"},
        {"", "15", "15"},
        {"MY_LAT=50\r\nMY_LON=1\r\n", "0", "0"},
    };
    for (const auto& c : cases) {
        // Each case writes and loads its own file before opening, so the "position before" is what
        // the dialog starts from.
        writeConfig(kConfig + c.position);
        window.MDIForm_Load();
        Form6* form = open();
        box(form, "PositionBeaconMinutes")->setText(c.minutes);
        box(form, "MyLat")->clear();
        box(form, "MyLon")->clear();
        // Typing IO91wm fills 51.520833 and -0.125, which then appear in the saved lines.
        QTest::keyClicks(box(form, "Locator"), "IO91wm");
        EXPECT_EQ(box(form, "PositionBeaconMinutes")->text(), c.saved) << "shown before OK";
        form->findChild<QPushButton*>("Command1")->click();
        EXPECT_THAT(home.read("velmora.ini"),
                    HasSubstr(std::string("MY_LAT=51.520833\r\nMY_LON=-0.125\r\nMY_SYMBOL=/-\r\n"
                                          "POSITION_BEACON_MINUTES=") +
                              c.saved + "\r\n"))
            << c.position << c.minutes;
        EXPECT_EQ(window.session().settings().positionBeaconMinutes, std::stoi(c.saved));
    }
}

// Under ten minutes is asked about: No keeps the dialog open on the minutes, Yes saves them.
TEST_F(StationSetupTest, ABeaconUnderTenMinutesIsSavedOnlyOnceConfirmed) {
    writeConfig(kConfig + "MY_LAT=51.5\r\nMY_LON=-0.1\r\nPOSITION_BEACON_MINUTES=30\r\n");
    window.MDIForm_Load();
    const std::string before = home.read("velmora.ini");
    Form6* form = open();
    box(form, "PositionBeaconMinutes")->setText("5");
    // The first confirmation is answered No and the second Yes.
    prompt.yesNoAnswers = {false, true};

    form->findChild<QPushButton*>("Command1")->click();
    ASSERT_EQ(prompt.questions.size(), 1U);
    EXPECT_EQ(prompt.questions[0], "A position beacon every 5 minutes is too often for a fixed "
                                   "station (10 minutes or more). Save it anyway?");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(home.read("velmora.ini"), before);
    // After No, the minutes box holds focus with its text selected, ready to be typed over.
    EXPECT_EQ(box(form, "PositionBeaconMinutes")->selectedText(), "5");

    // The second OK asks again, and Yes saves and closes with no message box.
    form->findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(prompt.questions.size(), 2U);
    EXPECT_THAT(home.read("velmora.ini"), HasSubstr("POSITION_BEACON_MINUTES=5\r\n"));
    EXPECT_EQ(window.session().settings().positionBeaconMinutes, 5);
    EXPECT_FALSE(form->isVisible());
    EXPECT_THAT(prompt.messages, IsEmpty());
}

} // namespace
} // namespace velmora::testing
