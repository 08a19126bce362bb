// The main window: start-up in an empty or prepared home, menus, About box, Exit and closing.
#include "core/app/application_dir.h"
#include "core/app/config_file.h"
#include "core/station/station_context.h"
#include "gui/app/program_version.h"
#include "gui/app/splash_window.h"
#include "gui/app/station_setup_dialog.h"
#include "gui/link/engine_link.h"
#include "main_window_fixture.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace velmora::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Turns each action into its caption, with a separator as "-", so a whole menu's layout can be
// compared as one list of strings.
QStringList captions(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* a : actions) {
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return texts;
}

TEST_F(MainWindowTest, FirstStartInAnEmptyHomeCreatesTheFileAndTheRouteDirectory) {
    // The scripted prompt has no first-start answer queued, so start-up takes the proposal as it
    // is.
    window.MDIForm_Load();

    // Answered with the proposal and the callsign of old (the fake prompt's way).
    EXPECT_EQ(home.read("VELMORA.INI"),
              replaceConfigKey(defaultConfigText(kDefaultMaps), "ENGINE_KIND=", "AGW"));
    // The route folder is made under this exact spelling, and the station's route path built from
    // it ends in a slash.
    EXPECT_TRUE(std::filesystem::is_directory(home.path() / "WayPoints"));
    EXPECT_EQ(window.session().station().applicationDir(), home.path().string());
    EXPECT_EQ(window.session().station().wayPointDir(), home.path().string() + "/WayPoints/");
    const Settings& s = window.session().settings();
    EXPECT_EQ(s.ownCallsign, "NOCALL-9");
    EXPECT_EQ(s.unprotoAddress, "APZVLM,WIDE1-1,WIDE2-1");
    EXPECT_EQ(s.agwWinsockIP, "127.0.0.1");
    EXPECT_EQ(s.agwPort, "8000");
    EXPECT_EQ(window.session().settings().mapDir, kDefaultMaps);
    EXPECT_EQ(window.session().settings().beaconComment, "Tracking Without a GPS");
    EXPECT_EQ(window.session().settings().beaconInterval, "2");
    // No end request and no message: a start in an empty home goes through without asking the user
    // anything.
    EXPECT_THAT(endCodes, IsEmpty());
    EXPECT_THAT(prompt.messages, IsEmpty());
}

TEST_F(MainWindowTest, AFileUnderAnotherCaseOfItsNameIsUsedAndNoOtherMade) {
    // Only the callsign is set in a file whose name differs from VELMORA.INI by case alone; the
    // rest comes from defaults.
    home.write("Velmora.Ini", "CALLSIGN=AB1CD\r\n");
    window.MDIForm_Load();
    EXPECT_EQ(window.session().settings().ownCallsign, "AB1CD");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is not fixed, so the names are sorted before the exact comparison; any extra
    // file made beside the found one fails it.
    std::sort(names.begin(), names.end());
    // Beside it only the route folder and the history (velmora.db, in WAL mode).
    EXPECT_THAT(names, ElementsAre("Velmora.Ini", "WayPoints", "velmora.db", "velmora.db-wal"));
}

TEST_F(MainWindowTest, HomeThatDoesNotExistYetIsCreated) {
    TempDir parent;
    // Neither "a" nor "b" exists yet, so start-up has to create both levels before it writes the
    // configuration file there.
    MDIForm1 fresh(parent.path() / "a" / "b", kDefaultMaps, prompt, clock);
    fresh.MDIForm_Load();
    EXPECT_TRUE(std::filesystem::exists(parent.path() / "a" / "b" / "VELMORA.INI"));
}

TEST_F(MainWindowTest, AnExistingRouteDirectoryIsKeptUnderItsOwnName) {
    // Each spelling gets its own fresh home, so the two cases cannot see each other's folder.
    for (const char* name : {"WayPoints", "waypoints"}) {
        TempDir other;
        std::filesystem::create_directory(other.path() / name);
        other.write(std::string(name) + "/trip.WAY", "route");
        MDIForm1 started(other.path(), kDefaultMaps, prompt, clock);
        started.MDIForm_Load();
        EXPECT_EQ(started.session().station().wayPointDir(), (other.path() / name).string() + "/");
        // The file inside is unchanged, so the existing folder was used and not replaced or
        // emptied.
        EXPECT_EQ(other.read(std::string(name) + "/trip.WAY"), "route");
    }
}

TEST_F(MainWindowTest, ARouteDirectoryThatCannotBeMadeIsNotedAndStartUpGoesOn) {
    // A plain file named WayPoints stands where the folder would go, so creating the folder fails.
    home.write("WayPoints", "a file in the way");
    window.MDIForm_Load();
    EXPECT_THAT(statusLine().toStdString(), HasSubstr("Cannot create the route directory"));
    // The default callsign is still in the settings, which shows that loading went on past the
    // failure.
    EXPECT_EQ(window.session().settings().ownCallsign, "NOCALL-9");
    EXPECT_THAT(endCodes, IsEmpty());
}

// Root writes even into a read-only directory, so the home here is under a file: one message
// names it and why, and the program ends without going on to the file it could not make.
TEST_F(MainWindowTest, AHomeThatCannotBeWrittenIsNamedOnceAndTheProgramEnds) {
    home.write("file", "");
    // The home would lie below a regular file, which no user, root included, can create a
    // directory in.
    const std::filesystem::path unwritable = home.path() / "file" / "velmora";
    MDIForm1 started(unwritable, kDefaultMaps, prompt, clock);
    // The fixture hooks the end request of its own window only, so this second window needs its
    // own hook.
    started.session().setEndProgram([this](int code) { endCodes.push_back(code); });
    started.MDIForm_Load();
    EXPECT_THAT(prompt.messages,
                ElementsAre(homeNotWritableMessage(unwritable, "Not a directory")));
    EXPECT_THAT(endCodes, ElementsAre(1));
    // The link is still Off, so no connection was tried after the program asked to end.
    EXPECT_EQ(started.session().link().linkStatus().state, LinkState::Off);
}

// The answers go into the default file in one write; the questions start from the defaults.
TEST_F(MainWindowTest, FirstStartAsksForTheCallsignAndEngineAndWritesTheAnswers) {
    // The callsign is answered in lower case; the settings further down show it stored in upper
    // case.
    prompt.firstStartAnswers.push_back(
        FirstStartAnswers{"ab1cd-7", EngineKind::Kiss, "engine.local", "8001", "51.5", "-0.12"});
    window.MDIForm_Load();
    ASSERT_EQ(prompt.firstStartProposals.size(), 1U);
    // The proposal starts with an empty callsign and the default engine address.
    EXPECT_EQ(prompt.firstStartProposals[0].callsign, "");
    EXPECT_EQ(prompt.firstStartProposals[0].engineAddress, "127.0.0.1");
    std::string expected = defaultConfigText(kDefaultMaps);
    // The expected file is the default text with each answered key replaced, plus
    // POSITION_BEACON_MINUTES= set to 30.
    for (const auto& [key, value] :
         {std::pair{"CALLSIGN=", "AB1CD-7"}, std::pair{"ENGINE_KIND=", "KISS"},
          std::pair{"AGW_WINSOCK_IP=", "engine.local"}, std::pair{"AGW_WINSOCK_PORT=", "8001"},
          std::pair{"MY_LAT=", "51.5"}, std::pair{"MY_LON=", "-0.12"},
          std::pair{"POSITION_BEACON_MINUTES=", "30"}}) {
        expected = replaceConfigKey(expected, key, value);
    }
    EXPECT_EQ(home.read("VELMORA.INI"), expected);
    // No temporary file is left beside the written configuration.
    EXPECT_FALSE(home.exists("velmora.tmp"));
    EXPECT_EQ(window.session().settings().ownCallsign, "AB1CD-7");
    EXPECT_THAT(endCodes, IsEmpty());
}

// A file without a usable callsign is asked about with its own values; Cancel, the user's own
// choice, ends the program quietly and leaves the file (or its absence) as it was.
TEST_F(MainWindowTest, AFileWithoutAUsableCallsignIsAskedAboutAndCancelEndsTheProgram) {
    // Three cases: a file with no CALLSIGN= key, one with the N0CALL-99 callsign, and no file at
    // all.
    for (const char* file : {"TX_ON_PORT=1\r\nAGW_WINSOCK_PORT=1\r\n",
                             "CALLSIGN=N0CALL-99\r\nAGW_WINSOCK_PORT=1\r\n", ""}) {
        TempDir other;
        // The empty string stands for the case with no file, so nothing is written.
        if (*file != '\0') {
            other.write("velmora.ini", file);
        }
        ScriptedPrompt asked;
        // An empty answer is the user pressing Cancel.
        asked.firstStartAnswers.push_back(std::nullopt);
        MDIForm1 started(other.path(), kDefaultMaps, asked, clock);
        std::vector<int> ended;
        started.session().setEndProgram([&ended](int code) { ended.push_back(code); });
        started.MDIForm_Load();
        ASSERT_EQ(asked.firstStartProposals.size(), 1U) << file;
        if (*file != '\0') {
            // The proposal is filled from the file's own values, here its engine port of 1.
            EXPECT_EQ(asked.firstStartProposals[0].enginePort, "1");
            // The file is compared byte for byte, so Cancel left even its line ends as they were.
            EXPECT_EQ(other.read("velmora.ini"), file);
        } else {
            // With no file to begin with, Cancel leaves none behind.
            EXPECT_FALSE(other.exists("VELMORA.INI"));
        }
        EXPECT_THAT(asked.messages, IsEmpty()) << file;
        // Cancel ends with code 0 and no message, unlike the unwritable home, which ends with code
        // 1.
        EXPECT_THAT(ended, ElementsAre(0));
    }
}

TEST_F(MainWindowTest, TheSplashIsUpDuringTheWaitWithoutItsOkButton) {
    std::vector<bool> okShown;
    // The hook runs at each clock reading, that is, inside the splash's wait, and records whether
    // the OK button of every visible splash is shown.
    clock.onReading = [&] {
        for (const frmSplash* splash : window.findChildren<frmSplash*>()) {
            if (splash->isVisible()) {
                okShown.push_back(splash->findChild<QPushButton*>("Command1")->isVisible());
            }
        }
    };
    window.MDIForm_Load();
    EXPECT_THAT(okShown, ElementsAre(false, false)); // two readings: 0 s, then 1 s
    // The hook is cleared so that later clock readings no longer add to okShown.
    clock.onReading = nullptr;
    // Once loading returns, no splash is left on screen.
    for (const frmSplash* splash : window.findChildren<frmSplash*>()) {
        EXPECT_FALSE(splash->isVisible());
    }
}

TEST_F(MainWindowTest, MenuBarHasTheItemsInOrder) {
    // Both the bar and each menu are checked item by item in order, with separators as "-".
    EXPECT_EQ(captions(window.menuBar()->actions()),
              (QStringList{"&File", "&Action", "&View", "&Setup", "A&bout", "&Windows"}));
    EXPECT_EQ(captions(window.findChild<QMenu*>("menuFile")->actions()),
              (QStringList{QStringLiteral("Export &Stations (CSV)\u2026"),
                           QStringLiteral("Export &Track (GPX)\u2026"),
                           QStringLiteral("Export T&raffic\u2026"), "-", "E&xit"}));
    EXPECT_EQ(captions(window.findChild<QMenu*>("menuAction")->actions()),
              (QStringList{"&Waypoints", "-", "Monitor&1", "Monito&r2", "Monitor&3", "-",
                           "&Station List", "Stat&ions", "-", "&Messages Received", "-",
                           QStringLiteral("Se&nd Message\u2026"), "Messages S&ent", "Messa&ges",
                           "-", "&Traffic", "-", "&Beacon Now"}));
    // Each action must be found under its object name, which other tests use to trigger it.
    for (const char* name :
         {"menuExportStations", "menuExportTrack", "menuExportTraffic", "menuExit", "menuWay",
          "menuMonitor1", "menuMonitor2", "menuMonitor3", "menuStationList", "menuStations",
          "menuMessagesReceived", "menuSendMessage", "menuMessagesSent", "menuMessages",
          "menuBeaconNow", "menuSetup", "menuAbout"}) {
        EXPECT_NE(action(name), nullptr) << name;
    }
    EXPECT_NE(window.findChild<QMenu*>("menuWindow"), nullptr);
    EXPECT_EQ(window.windowTitle(), "Velmora");
    // Even before loading, the status line already shows the program's name.
    EXPECT_THAT(statusLine().toStdString(), HasSubstr("Velmora"));
}

// The letter after "&", or nothing: "&&" is a plain ampersand.
QChar mnemonicOf(const QString& text) {
    // The loop stops one short of the end because a trailing "&" has no letter after it.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] != QLatin1Char('&')) {
                // Lower-cased, so "&A" and "&a" count as the same Alt key; in "Save && &Quit" the
                // result is 'q'.
                return text[i + 1].toLower();
            }
            // The second "&" of "&&" is skipped, so it cannot start a mnemonic of its own.
            ++i;
        }
    }
    return {};
}

// Every menu of the bar, and every item of every menu (submenus too), has a letter of its own
// among its neighbours, so the keyboard reaches all of them.
void expectMnemonicsReachEverything(const QList<QAction*>& actions, const QString& where) {
    // A fresh map at each level: a letter only has to be unique among the items of one menu, and a
    // submenu may reuse its parent's letters.
    QMap<QChar, QString> taken;
    for (QAction* item : actions) {
        if (item->isSeparator()) {
            continue;
        }
        const QChar letter = mnemonicOf(item->text());
        EXPECT_FALSE(letter.isNull())
            << where.toStdString() << ": no letter in " << item->text().toStdString();
        // An item without a letter has already failed above, so it is not counted again as a
        // clash.
        if (!letter.isNull() && taken.contains(letter)) {
            ADD_FAILURE() << where.toStdString() << ": " << item->text().toStdString() << " and "
                          << taken[letter].toStdString() << " share Alt+"
                          << QString(letter).toStdString();
        }
        taken.insert(letter, item->text());
        if (QMenu* sub = item->menu()) {
            // Emitting aboutToShow lets a menu that builds its items when it opens, such as
            // Windows, fill itself before it is checked.
            emit sub->aboutToShow();
            expectMnemonicsReachEverything(sub->actions(), where + " > " + item->text());
        }
    }
}

TEST_F(MainWindowTest, EveryMenuAndItemHasItsOwnMnemonic) {
    expectMnemonicsReachEverything(window.menuBar()->actions(), QStringLiteral("menu bar"));
}

TEST_F(MainWindowTest, ExitEndsTheProgramAtOnce) {
    // No MDIForm_Load is needed; Exit asks for the end with code 0 straight away.
    action("menuExit")->trigger();
    EXPECT_THAT(endCodes, ElementsAre(0));
}

TEST_F(MainWindowTest, WindowsMenuListsAndActivatesTheChildWindows) {
    // The window is shown so that its sub-windows can become active.
    window.show();
    QMdiArea* area = window.mdiArea();
    for (const char* title : {"First", "Second"}) {
        QMdiSubWindow* sub = area->addSubWindow(new QWidget);
        sub->setWindowTitle(title);
        sub->show();
    }
    // The first window is made active, so its entry in the list should be the checked one.
    area->setActiveSubWindow(area->subWindowList().first());
    QMenu* menu = window.findChild<QMenu*>("menuWindow");
    EXPECT_FALSE(menu->actions().isEmpty()) << "an empty menu never opens";
    // The Windows menu fills its list when it is about to open, so the signal is emitted before
    // the captions are read.
    emit menu->aboutToShow();
    ASSERT_EQ(captions(menu->actions()),
              (QStringList{"&Cascade", "&Tile", "-", "&1 First", "&2 Second"}));
    // Entry 3 is "&1 First", the active window, and it is shown checked.
    EXPECT_TRUE(menu->actions()[3]->isChecked());
    // Triggering the entry for the second window makes it active.
    menu->actions()[4]->trigger();
    EXPECT_EQ(area->activeSubWindow()->windowTitle(), "Second");
    // Index 1 is Tile; after it the two windows no longer share a top-left corner.
    menu->actions()[1]->trigger(); // Tile: side by side
    EXPECT_NE(area->subWindowList()[0]->geometry().topLeft(),
              area->subWindowList()[1]->geometry().topLeft());
}

// Each way the About box can be dismissed.
class AboutBoxTest : public MainWindowTest,
                     public ::testing::WithParamInterface<std::function<void(frmSplash*)>> {};

TEST_P(AboutBoxTest, ShowsItsOkButtonAndCloses) {
    action("menuAbout")->trigger();
    // The About box is the frmSplash itself, with its OK button, Command1, shown this time.
    frmSplash* about = window.findChild<frmSplash*>();
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(about->isVisible());
    EXPECT_TRUE(about->findChild<QPushButton*>("Command1")->isVisible());
    EXPECT_EQ(about->findChild<QLabel*>("lblVersion")->text(), "Version " + programVersion());
    EXPECT_EQ(about->findChild<QLabel*>("lblProductName")->text(), "Velmora");
    EXPECT_EQ(about->findChild<QLabel*>("lblPlatform")->text(), "Platform Linux");
    EXPECT_TRUE(about->findChild<QLabel*>("lblLicence")->text().contains("GPL-3.0-or-later"));
    // Runs one of the dismissals listed below; each has to hide the box.
    GetParam()(about);
    EXPECT_FALSE(about->isVisible());
}

// Dismissals: a character key, Return, Escape, a key pressed on the OK button, a click on it, and
// a press inside Frame1.
INSTANTIATE_TEST_SUITE_P(
    Dismissals, AboutBoxTest,
    ::testing::Values([](frmSplash* box) { QTest::keyClick(box, Qt::Key_A); },
                      [](frmSplash* box) { QTest::keyClick(box, Qt::Key_Return); },
                      [](frmSplash* box) { QTest::keyClick(box, Qt::Key_Escape); },
                      [](frmSplash* box) {
                          QTest::keyClick(box->findChild<QPushButton*>("Command1"), Qt::Key_X);
                      },
                      [](frmSplash* box) {
                          QTest::mouseClick(box->findChild<QPushButton*>("Command1"),
                                            Qt::LeftButton);
                      },
                      [](frmSplash* box) {
                          // The press lands at (2, 2), inside Frame1, away from the button.
                          QTest::mousePress(box->findChild<QWidget*>("Frame1"), Qt::LeftButton, {},
                                            QPoint(2, 2));
                      }));

TEST_F(MainWindowTest, AKeyThatProducesNoCharacterLeavesTheAboutBoxOpen) {
    action("menuAbout")->trigger();
    frmSplash* about = window.findChild<frmSplash*>();
    // Shift alone makes no character, unlike the A key in the dismissals above, so the box stays
    // up.
    QTest::keyClick(about, Qt::Key_Shift);
    EXPECT_TRUE(about->isVisible());
}

TEST_F(MainWindowTest, ClosingTheMainWindowClosesChildWindowsAndDialogs) {
    window.MDIForm_Load();
    window.show();
    // Setup and About open dialogs parented to the window; together with the MDI child they are
    // what the close must take down.
    action("menuSetup")->trigger();
    action("menuAbout")->trigger();
    QMdiSubWindow* child = window.mdiArea()->addSubWindow(new QWidget);
    child->show();
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(window.mdiArea()->subWindowList().isEmpty());
    // Only direct children that are top-level windows, meaning dialogs, are checked: none of them
    // may still be visible.
    for (QWidget* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_FALSE(w->isWindow() && w->isVisible()) << w->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, AFailedChangeIsShownAndLeavesTheFileAsItWas) {
    window.MDIForm_Load();
    const std::string before = home.read("VELMORA.INI");
    // A non-empty directory named velmora.tmp sits where the change would write its temporary
    // file, so the change cannot be written.
    std::filesystem::create_directories(home.path() / "velmora.tmp" / "in-the-way");
    std::string value = "AB1CD";
    EXPECT_FALSE(window.session().changeConfig("CALLSIGN=", value, true));
    // Exactly one message, naming the key that failed.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_THAT(prompt.messages[0], HasSubstr("CALLSIGN="));
    EXPECT_EQ(home.read("VELMORA.INI"), before);
}

TEST_F(MainWindowTest, StatusLineIsRepaintedAtMostEvery50MsWithTheLatestText) {
    auto* label = window.statusBar()->findChild<QLabel*>(QStringLiteral("Label1"));
    // Waits until no repaint is pending, so the first text below is painted at once and not held
    // back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.statusLine().quiet(); }));
    QElapsedTimer burst;
    burst.start();
    window.statusLine().setText(QStringLiteral("first"));
    EXPECT_EQ(label->text(), QStringLiteral("first")); // after a quiet spell, at once
    // A thousand texts in a row, with no event processing in between, so no repaint timer can fire
    // during the loop.
    for (int i = 0; i < 1000; ++i) {
        window.statusLine().setText(QStringLiteral("frame %1").arg(i));
    }
    // On a machine that was held up, a repaint interval may already have passed, so the check is
    // made only when the loop was quick.
    if (burst.elapsed() < StatusLine::kRepaintMilliseconds) { // not held up by the machine
        EXPECT_EQ(label->text(), QStringLiteral("first"));
        EXPECT_TRUE(window.statusLine().textWaiting());
    }
    // qWaitFor runs the event loop until the held text is painted; only the latest of the thousand
    // shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.statusLine().textWaiting(); }));
    EXPECT_EQ(label->text(), QStringLiteral("frame 999"));
}

// Start-up's notes stay readable while frames pass: each note in its turn, until its time is up
// or the user clicks it, then the latest frame.
TEST_F(MainWindowTest, ANoteStaysWhileFramesPassAndTheLatestFrameFollowsIt) {
    auto* label = window.statusBar()->findChild<QLabel*>(QStringLiteral("Label1"));
    // A very long note time means that, during the test, only clicks move from one note to the
    // next.
    window.statusLine().setNoteMilliseconds(600000); // no note's time ends during the test
    const QString folder = QStringLiteral("Cannot create the route directory /h/WayPoints: "
                                          "Read-only file system");
    const QString picture = QStringLiteral("Map picture could not be loaded: /m/town.png");
    window.showStatusNote(folder);
    window.showStatusNote(picture);
    window.showStatusNote(picture); // the same again waits no second time
    for (int i = 0; i < 100; ++i) {
        window.statusLine().setText(QStringLiteral("frame %1").arg(i));
        // Events are processed after each frame, so any repaint timer gets the chance to fire.
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(window.statusLine().textWaiting())
        << "frames wait for the note, not for a repaint";
    // A repaint that waited all the same would come before this ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.statusLine().textWaiting(); }));
    // The first note is still shown after all hundred frames.
    EXPECT_EQ(label->text(), folder);

    // The first click shows the picture note, queued only once; the second shows the latest frame;
    // a third leaves it there, with nothing further queued.
    const std::vector<QString> expected{picture, QStringLiteral("frame 99"),
                                        QStringLiteral("frame 99")};
    for (const QString& next : expected) {
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_EQ(label->text(), next);
    }
    // With the notes gone, a new frame is painted again within the usual repaint wait.
    window.statusLine().setText(QStringLiteral("frame 100"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->text() == QStringLiteral("frame 100"); }));
}

} // namespace
} // namespace velmora::testing
