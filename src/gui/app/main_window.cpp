// MDIForm1: the main window: its menus, the windows inside it, the status line and the boxes.
#include "gui/app/main_window.h"

#include "core/app/second_wait.h"
#include "gui/app/app_icon.h"
#include "gui/app/link_indicators.h"
#include "gui/app/program_version.h"
#include "gui/app/splash_window.h"
#include "gui/app/station_session.h"
#include "gui/app/status_line.h"
#include "gui/app/sub_window_placement.h"
#include "gui/app/window_groups.h"
#include "gui/history/history_keeper.h"
#include "gui/lists/list_windows.h"
#include "gui/lists/stations_window.h"
#include "gui/lists/traffic_window.h"
#include "gui/maps/map_windows.h"
#include "gui/messaging/conversation_windows.h"
#include "gui/messaging/message_windows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <functional>
#include <initializer_list>

namespace velmora {

namespace {

// One menu item; an item without a name is a separator.
struct MenuItem {
    const char* text = nullptr;
    const char* name = nullptr;
    std::function<void()> act;
};

void addItems(QMenu* menu, std::initializer_list<MenuItem> items) {
    for (const MenuItem& item : items) {
        if (item.name == nullptr) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(item.text));
        action->setObjectName(QString::fromLatin1(item.name));
        QObject::connect(action, &QAction::triggered, menu, item.act);
    }
}

} // namespace

MDIForm1::MDIForm1(std::filesystem::path home, std::string defaultMapsDir, Prompt& prompt,
                   Clock& clock, QWidget* parent)
    : QMainWindow(parent), mdiArea_(new QMdiArea(this)),
      session_(
          new StationSession(std::move(home), std::move(defaultMapsDir), prompt, clock, this)) {
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Velmora"));
    setWindowIcon(appIcon());
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    // The map windows open maximised; the route and list windows keep their own size on top.
    mdiArea_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(mdiArea_);
    placement_ = new SubWindowPlacement(*mdiArea_);
    buildStatusLine();
    groups_ = std::make_unique<WindowGroups>(*this, *mdiArea_, *session_);
    WindowGroups& groups = *groups_;
    session_->keepWindowState({groups.messageWindows().outbox(),
                               groups.conversationWindows().book(), this,
                               [&groups] { return groups.selectedStation(); },
                               [&groups] { return groups.routePlays(); }});
    buildMenus();
}

MDIForm1::~MDIForm1() {
    session_->releaseWindowState();
}

void MDIForm1::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("menuFile"));
    session_->history().addExportActions(*file);
    file->addSeparator();
    addItems(file, {{"E&xit", "menuExit", [this] { session_->exitProgram(); }}});
    buildActionMenu();
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("menuView"));
    groups_->mapWindows().fillViewMenu(*view);

    QAction* setup = menuBar()->addAction(QStringLiteral("&Setup"));
    setup->setObjectName(QStringLiteral("menuSetup"));
    connect(setup, &QAction::triggered, this, &MDIForm1::openStationSetup);
    QAction* about = menuBar()->addAction(QStringLiteral("A&bout"));
    about->setObjectName(QStringLiteral("menuAbout"));
    connect(about, &QAction::triggered, this, &MDIForm1::showAbout);

    menuWindow_ = menuBar()->addMenu(QStringLiteral("&Windows"));
    menuWindow_->setObjectName(QStringLiteral("menuWindow"));
    connect(menuWindow_, &QMenu::aboutToShow, placement_,
            [this] { placement_->fillWindowMenu(*menuWindow_); });
    // A menu without items never opens, so it starts with its fixed ones.
    placement_->fillWindowMenu(*menuWindow_);
}

void MDIForm1::buildActionMenu() {
    QMenu* action = menuBar()->addMenu(QStringLiteral("&Action"));
    action->setObjectName(QStringLiteral("menuAction"));
    MapWindows& maps = groups_->mapWindows();
    ListWindows& lists = groups_->listWindows();
    MessageWindows& messages = groups_->messageWindows();
    WindowGroups& groups = *groups_;
    addItems(
        action,
        {{"&Waypoints", "menuWay", [&maps] { maps.menuWay_Click(); }},
         {},
         {"Monitor&1", "menuMonitor1", [&maps] { maps.menuMonitor1_Click(); }},
         {"Monito&r2", "menuMonitor2", [&maps] { maps.menuMonitor2_Click(); }},
         {"Monitor&3", "menuMonitor3", [&maps] { maps.menuMonitor3_Click(); }},
         {},
         {"&Station List", "menuStationList", [&lists] { lists.menuStationList_Click(); }},
         {"Stat&ions", "menuStations",
          [&groups] { groups.stationsWindows().menuStations_Click(); }},
         {},
         {"&Messages Received", "menuMessagesReceived",
          [&lists] { lists.menuMessagesReceived_Click(); }},
         {},
         {"Se&nd Message\u2026", "menuSendMessage",
          [&messages] { messages.menuSendMessage_Click(); }},
         {"Messages S&ent", "menuMessagesSent", [&messages] { messages.menuMessagesSent_Click(); }},
         {"Messa&ges", "menuMessages",
          [&groups] { groups.conversationWindows().menuMessages_Click(); }},
         {},
         {"&Traffic", "menuTraffic", [&groups] { groups.trafficWindows().menuTraffic_Click(); }},
         {},
         {"&Beacon Now", "menuBeaconNow", [this] { session_->beaconNow(); }}});
}

void MDIForm1::buildStatusLine() {
    statusLine_ = new StatusLine(*statusBar());
    connect(session_, &StationSession::note, statusLine_, &StatusLine::showNote);
    connect(session_, &StationSession::passingText, statusLine_, &StatusLine::setText);
    addLinkIndicators(*statusBar(), session_->link(), session_->internetLink(), *statusLine_);
    statusLine_->setText(
        QStringLiteral("Velmora %1 - APRS station for an AGW packet engine").arg(programVersion()));
}

void MDIForm1::showStatusNote(const QString& text) {
    statusLine_->showNote(text);
}

bool MDIForm1::changeConfigKeys(std::vector<ConfigChange>& changes) {
    return session_->changeConfigKeys(changes);
}

Prompt& MDIForm1::prompt() {
    return session_->prompt();
}

// Pending events are not processed between the steps: start-up returns to the event loop soon
// enough, and handling socket events in the middle of it is what the splash alone may do.
void MDIForm1::MDIForm_Load() {
    const bool firstRun = !session_->started();
    const Settings before = session_->settings();
    session_->noteApplicationDir();
    if (firstRun) {
        showSplash();
    }
    if (!session_->loadConfiguration()) {
        return; // the program is ending
    }
    groups_->conversationWindows().settingsLoaded();
    session_->goOnAir(before);
    groups_->mapWindows().openWayPointWindowAtStartup();
    groups_->mapWindows().showOwnStation(); // the monitor windows left open by Setup too
}

void MDIForm1::showSplash() {
    auto* splash = new frmSplash(this);
    splash->show();
    // The one place events run inside a handler: to draw the splash, for as long as it shows (the
    // window system maps it some moments after show()). User input waits, so no menu can act in
    // the middle of start-up; socket events may run.
    waitForNextSecond(session_->clock(), std::chrono::milliseconds(1100),
                      [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5); });
    splash->close();
}

void MDIForm1::showAbout() {
    if (aboutBox_) {
        aboutBox_->close();
    }
    aboutBox_ = new frmSplash(this);
    aboutBox_->showOkButton();
    aboutBox_->show();
    aboutBox_->activateWindow();
}

void MDIForm1::openStationSetup() {
    if (!form6_) {
        form6_ = new Form6(*this, this);
    }
    form6_->show();
    form6_->raise();
    form6_->activateWindow();
    form6_->showSettings(session_->settings());
}

// Child windows close first and may refuse; then the dialogs and the About box go with the main
// window.
void MDIForm1::closeEvent(QCloseEvent* event) {
    mdiArea_->closeAllSubWindows();
    if (!mdiArea_->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->isVisible()) {
            child->close();
        }
    }
    event->accept();
}

} // namespace velmora
