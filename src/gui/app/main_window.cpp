// MDIForm1: the main window: its menus, the windows inside it, the status line and the boxes.
#include "gui/app/main_window.h"

#include "core/app/second_wait.h"
#include "gui/app/app_icon.h"
#include "gui/app/program_version.h"
#include "gui/app/splash_window.h"
#include "gui/app/station_session.h"
#include "gui/app/status_line.h"
#include "gui/app/sub_window_placement.h"
#include "gui/app/window_groups.h"
#include "gui/history/history_keeper.h"
#include "gui/link/aprs_is_link.h"
#include "gui/link/engine_link.h"
#include "gui/lists/list_windows.h"
#include "gui/lists/stations_window.h"
#include "gui/lists/traffic_window.h"
#include "gui/maps/map_windows.h"
#include "gui/messaging/conversation_windows.h"
#include "gui/messaging/message_windows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <functional>
#include <initializer_list>

namespace velmora {

namespace {

QAction* namedAction(QMenu* menu, const QString& text, const QString& name) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}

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
        QObject::connect(namedAction(menu, QString::fromUtf8(item.text), item.name),
                         &QAction::triggered, menu, item.act);
    }
}

QLabel* indicator(QStatusBar& bar, const QString& name, const QString& description) {
    auto* label = new QLabel(&bar);
    label->setObjectName(name);
    label->setAccessibleDescription(description);
    label->setTextFormat(Qt::PlainText);
    bar.addPermanentWidget(label);
    return label;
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
    connect(menuWindow_, &QMenu::aboutToShow, this, &MDIForm1::fillWindowMenu);
    fillWindowMenu(); // a menu without items never opens, so it starts with its fixed ones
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
    QStatusBar& bar = *statusBar();
    statusLine_ = new StatusLine(bar);
    connect(session_, &StationSession::note, statusLine_, &StatusLine::showNote);
    connect(session_, &StationSession::passingText, statusLine_, &StatusLine::setText);
    EngineLink& link = session_->link();
    QLabel* engine =
        indicator(bar, QStringLiteral("linkIndicator"), QStringLiteral("Engine connection"));
    engine->setContentsMargins(12, 0, 0, 0); // apart from the frame texts before it
    engine->setText(link.indicatorText());
    connect(&link, &EngineLink::linkStatusChanged, engine,
            [this, engine](const QString& shown, const QString& passing) {
                engine->setText(shown);
                if (!passing.isEmpty()) {
                    statusLine_->setText(passing);
                }
            });
    AprsIsLink& internet = session_->internetLink();
    QLabel* aprsIs = indicator(bar, QStringLiteral("internetIndicator"),
                               QStringLiteral("Internet (APRS-IS) connection"));
    aprsIs->hide();
    connect(&internet, &AprsIsLink::linkStatusChanged, aprsIs,
            [aprsIs, &internet](const QString& shown) {
                aprsIs->setText(shown);
                aprsIs->setVisible(internet.isOn());
            });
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

// Cascade and Tile, then the open child windows with a check on the active one.
void MDIForm1::fillWindowMenu() {
    menuWindow_->clear();
    connect(namedAction(menuWindow_, QStringLiteral("&Cascade"), QStringLiteral("menuCascade")),
            &QAction::triggered, placement_, &SubWindowPlacement::cascade);
    connect(namedAction(menuWindow_, QStringLiteral("&Tile"), QStringLiteral("menuTile")),
            &QAction::triggered, mdiArea_, &QMdiArea::tileSubWindows);
    menuWindow_->addSeparator();
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        QAction* item =
            menuWindow_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle()));
        item->setCheckable(true);
        item->setChecked(window == mdiArea_->activeSubWindow());
        connect(item, &QAction::triggered, mdiArea_,
                [this, window] { mdiArea_->setActiveSubWindow(window); });
    }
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
