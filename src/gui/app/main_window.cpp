// MDIForm1: the main window, its menus, the start-up sequence and shutdown.
#include "gui/app/main_window.h"

#include "core/app/application_dir.h"
#include "core/app/config_file.h"
#include "core/app/file_names.h"
#include "core/app/first_start.h"
#include "core/app/second_wait.h"
#include "core/geo/decimal_text.h"
#include "core/lists/station_details.h"
#include "core/station/message_router.h"
#include "core/station/station_context.h"
#include "gui/app/app_icon.h"
#include "gui/app/frame_dispatcher.h"
#include "gui/app/own_position_beacon.h"
#include "gui/app/program_version.h"
#include "gui/app/splash_window.h"
#include "gui/app/station_setup_dialog.h"
#include "gui/app/stations_wiring.h"
#include "gui/app/status_line.h"
#include "gui/app/sub_window_placement.h"
#include "gui/common/air_text.h"
#include "gui/history/history_keeper.h"
#include "gui/link/aprs_is_link.h"
#include "gui/link/engine_link.h"
#include "gui/lists/list_windows.h"
#include "gui/lists/traffic_window.h"
#include "gui/maps/map_windows.h"
#include "gui/messaging/conversation_windows.h"
#include "gui/messaging/message_windows.h"
#include "gui/messaging/retry_schedule.h"
#include "gui/route/playback_minute.h"
#include "gui/route/route_windows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>

namespace velmora {

namespace {

QAction* namedAction(QMenu* menu, const QString& text, const QString& name) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}

} // namespace

MDIForm1::MDIForm1(std::filesystem::path home, std::string defaultMapsDir, Prompt& prompt,
                   Clock& clock, QWidget* parent)
    : QMainWindow(parent), home_(std::move(home)), defaultMapsDir_(std::move(defaultMapsDir)),
      prompt_(prompt), clock_(clock), endProgram_([](int code) { QApplication::exit(code); }),
      station_(std::make_unique<StationContext>(home_)) {
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Velmora"));
    setWindowIcon(appIcon());
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    // The map windows open maximised; the route and list windows keep their own size on top.
    mdiArea_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(mdiArea_);
    placement_ = new SubWindowPlacement(*mdiArea_);
    Winsock1_ = new EngineLink(station_->settings(), clock_, prompt_, this);
    connect(Winsock1_, &EngineLink::statusText, this, &MDIForm1::showStatusNote);
    internet_ = new AprsIsLink(station_->settings(), clock_, this);
    connect(internet_, &AprsIsLink::statusText, this, &MDIForm1::showStatusNote);
    buildReception();
    buildMapWindows();
    buildMessageWindows();
    buildHistory();
    buildFrameDispatcher();
    buildMenus();
    buildStatusLine();
    buildPositionBeacon();
}

MDIForm1::~MDIForm1() {
    beacon_.reset(); // before the route windows it asks, while the links may still change
    station_->reception().setAnswerListener(nullptr);
    station_->reception().setMessageListener(nullptr);
    station_->reception().setInternetSender(nullptr);
}

bool MDIForm1::linkIsUp() const {
    return Winsock1_->linkStatus().state == LinkState::Connected;
}

// Outgoing messages hear their acks through reception, go the way their addressee was heard and
// wait while neither the engine nor a verified internet link is up.
void MDIForm1::buildMessageWindows() {
    messageRouter_ = std::make_unique<MessageRouter>(station_->stations(), *Winsock1_, *internet_);
    messageWindows_ = std::make_unique<MessageWindows>(*mdiArea_, *this, clock_, *messageRouter_,
                                                       retryScheduleFromEnvironment());
    MessageOutbox& outbox = messageWindows_->outbox();
    station_->reception().setAnswerListener(&outbox);
    conversationWindows_ = std::make_unique<ConversationWindows>(
        *mdiArea_, *this, clock_, *messageWindows_, station_->settings(),
        [this](const std::string& key, std::string value) { rememberQuietly(key, value); });
    station_->reception().setMessageListener(&conversationWindows_->book());
    const auto update = [this, &outbox] { outbox.setLinkUp(linkIsUp() || internet_->maySend()); };
    update();
    connect(Winsock1_, &EngineLink::linkStatusChanged, this, update);
    connect(internet_, &AprsIsLink::linkStatusChanged, this, update);
}

void MDIForm1::buildHistory() {
    HistoryServices services{station_->settings(),
                             clock_,
                             station_->stationTable(),
                             station_->messageTable(),
                             messageWindows_->outbox(),
                             [this](const QString& text) { showStatusNote(text); },
                             prompt_,
                             this};
    services.conversations = &conversationWindows_->book();
    services.selectedStation = [this] { return selectedStation(); };
    history_ = std::make_unique<HistoryKeeper>(home_, std::move(services));
}

void MDIForm1::buildReception() {
    ReceptionHandler& reception =
        station_->startReception(*Winsock1_, clock_, [this](const std::string& text) {
            statusLine_->setText(
                QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        });
    reception.setInternetSender(internet_);
    traffic_ = new TrafficModel(this);
    trafficWindows_ = std::make_unique<TrafficWindows>(*mdiArea_, *traffic_);
    listWindows_ = std::make_unique<ListWindows>(*mdiArea_, prompt_, station_->stations(),
                                                 station_->messages());
}

// The history is made after the windows whose state it keeps, so the frames start only then.
void MDIForm1::buildFrameDispatcher() {
    ReceptionHandler& reception = station_->reception();
    frames_ = new FrameDispatcher(
        FrameConsumers{[&reception](const AgwFrame& frame, HeardThrough through) {
                           reception.handleFrame(frame, through);
                       },
                       [this](const AgwFrame& frame, HeardThrough through) {
                           if (auto line = trafficLine(frame, clock_.now(), through)) {
                               traffic_->addLine(std::move(*line));
                           }
                       },
                       [this](const AgwFrame& frame, HeardThrough through) {
                           history_->frameHandled(frame, through);
                       }},
        this);
    frames_->listenTo(*Winsock1_);
    frames_->listenTo(*internet_);
}

const Settings& MDIForm1::settings() const {
    return station_->settings();
}

void MDIForm1::buildMapWindows() {
    mapWindows_ = std::make_unique<MapWindows>(
        *mdiArea_, *this,
        MapWindowServices{
            station_->settings(), station_->stations(),
            [this](const std::string& key, std::string value) { changeConfig(key, value, false); },
            [this](const std::string& key, std::string value) { rememberQuietly(key, value); },
            [this](const QString& text) { showStatusNote(text); }});
    connect(mapWindows_.get(), &MapWindows::stationDetailsRequested, this,
            &MDIForm1::showMapStationDetails);
    connect(mapWindows_.get(), &MapWindows::setMyPositionRequested, this, &MDIForm1::setMyPosition);
    routeWindows_ = std::make_unique<RouteWindows>(
        *mdiArea_, *this,
        RouteWindowServices{
            clock_, *Winsock1_, station_->settings(), prompt_,
            [this] { return std::filesystem::path(station_->wayPointDir()); },
            [this](bool play, PlaybackControl* playback) { setPlayRemote(play, playback); },
            localeDateTime, playbackMinuteMilliseconds()});
    connect(mapWindows_.get(), &MapWindows::openWayPointsRequested, routeWindows_.get(),
            &RouteWindows::openWayPoints);
}

void MDIForm1::setPlayRemote(bool play, PlaybackControl* playback) {
    station_->setPlayRemote(play, playback);
}

void MDIForm1::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("menuFile"));
    history_->addExportActions(*file);
    file->addSeparator();
    connect(namedAction(file, QStringLiteral("E&xit"), QStringLiteral("menuExit")),
            &QAction::triggered, this, &MDIForm1::menuExit_Click);

    QMenu* action = menuBar()->addMenu(QStringLiteral("&Action"));
    action->setObjectName(QStringLiteral("menuAction"));
    MapWindows* maps = mapWindows_.get();
    connect(namedAction(action, QStringLiteral("&Waypoints"), QStringLiteral("menuWay")),
            &QAction::triggered, maps, &MapWindows::menuWay_Click);
    action->addSeparator();
    connect(namedAction(action, QStringLiteral("Monitor&1"), QStringLiteral("menuMonitor1")),
            &QAction::triggered, maps, &MapWindows::menuMonitor1_Click);
    connect(namedAction(action, QStringLiteral("Monito&r2"), QStringLiteral("menuMonitor2")),
            &QAction::triggered, maps, &MapWindows::menuMonitor2_Click);
    connect(namedAction(action, QStringLiteral("Monitor&3"), QStringLiteral("menuMonitor3")),
            &QAction::triggered, maps, &MapWindows::menuMonitor3_Click);
    action->addSeparator();
    connect(namedAction(action, QStringLiteral("&Station List"), QStringLiteral("menuStationList")),
            &QAction::triggered, this, [this] { listWindows_->menuStationList_Click(); });
    stationsWindows_ =
        std::make_unique<StationsWindows>(*mdiArea_, stationsWindowServices(*this, clock_));
    connect(namedAction(action, QStringLiteral("Stat&ions"), QStringLiteral("menuStations")),
            &QAction::triggered, this, [this] { stationsWindows_->menuStations_Click(); });
    action->addSeparator();
    connect(namedAction(action, QStringLiteral("&Messages Received"),
                        QStringLiteral("menuMessagesReceived")),
            &QAction::triggered, this, [this] { listWindows_->menuMessagesReceived_Click(); });
    action->addSeparator();
    MessageWindows* messages = messageWindows_.get();
    connect(namedAction(action, QStringLiteral("Se&nd Message\u2026"),
                        QStringLiteral("menuSendMessage")),
            &QAction::triggered, messages, &MessageWindows::menuSendMessage_Click);
    connect(
        namedAction(action, QStringLiteral("Messages S&ent"), QStringLiteral("menuMessagesSent")),
        &QAction::triggered, messages, &MessageWindows::menuMessagesSent_Click);
    connect(namedAction(action, QStringLiteral("Messa&ges"), QStringLiteral("menuMessages")),
            &QAction::triggered, conversationWindows_.get(),
            &ConversationWindows::menuMessages_Click);
    action->addSeparator();
    connect(namedAction(action, QStringLiteral("&Traffic"), QStringLiteral("menuTraffic")),
            &QAction::triggered, this, [this] { trafficWindows_->menuTraffic_Click(); });
    action->addSeparator();
    connect(namedAction(action, QStringLiteral("&Beacon Now"), QStringLiteral("menuBeaconNow")),
            &QAction::triggered, this, &MDIForm1::menuBeaconNow_Click);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("menuView"));
    maps->fillViewMenu(*view);

    QAction* setup = menuBar()->addAction(QStringLiteral("&Setup"));
    setup->setObjectName(QStringLiteral("menuSetup"));
    connect(setup, &QAction::triggered, this, &MDIForm1::openStationSetup);
    QAction* about = menuBar()->addAction(QStringLiteral("A&bout"));
    about->setObjectName(QStringLiteral("menuAbout"));
    connect(about, &QAction::triggered, this, &MDIForm1::showAbout);

    menuWindow = menuBar()->addMenu(QStringLiteral("&Windows"));
    menuWindow->setObjectName(QStringLiteral("menuWindow"));
    connect(menuWindow, &QMenu::aboutToShow, this, &MDIForm1::fillWindowMenu);
    fillWindowMenu(); // a menu without items never opens, so it starts with its fixed ones
}

void MDIForm1::buildStatusLine() {
    statusLine_ = new StatusLine(*statusBar());
    linkIndicator_ = new QLabel(this);
    linkIndicator_->setObjectName(QStringLiteral("linkIndicator"));
    linkIndicator_->setAccessibleDescription(QStringLiteral("Engine connection"));
    linkIndicator_->setTextFormat(Qt::PlainText);
    linkIndicator_->setContentsMargins(12, 0, 0, 0); // apart from the frame texts before it
    linkIndicator_->setText(Winsock1_->indicatorText());
    statusBar()->addPermanentWidget(linkIndicator_);
    internetIndicator_ = new QLabel(this);
    internetIndicator_->setObjectName(QStringLiteral("internetIndicator"));
    internetIndicator_->setAccessibleDescription(QStringLiteral("Internet (APRS-IS) connection"));
    internetIndicator_->setTextFormat(Qt::PlainText);
    internetIndicator_->hide();
    statusBar()->addPermanentWidget(internetIndicator_);
    connect(internet_, &AprsIsLink::linkStatusChanged, this, [this](const QString& indicator) {
        internetIndicator_->setText(indicator);
        internetIndicator_->setVisible(internet_->isOn());
    });
    connect(Winsock1_, &EngineLink::linkStatusChanged, this,
            [this](const QString& indicator, const QString& statusLine) {
                linkIndicator_->setText(indicator);
                if (!statusLine.isEmpty()) {
                    statusLine_->setText(statusLine);
                }
            });
    statusLine_->setText(
        QStringLiteral("Velmora %1 - APRS station for an AGW packet engine").arg(programVersion()));
}

// The route window's playback beacons the route's places instead.
void MDIForm1::buildPositionBeacon() {
    beacon_ = std::make_unique<OwnPositionBeacon>(
        OwnBeaconServices{settings(), clock_, *Winsock1_, *internet_, [this] {
                              const Form4* route = routeWindows_->routeWindow();
                              return route != nullptr && route->timerInterval() > 0;
                          }});
}

void MDIForm1::menuBeaconNow_Click() {
    if (!beacon_->sendNow()) {
        showStatusNote(QString::fromLatin1(kNoPositionNote));
    }
}

void MDIForm1::showStatusNote(const QString& text) {
    statusLine_->showNote(text);
}

void MDIForm1::setStatusNoteMilliseconds(int milliseconds) {
    statusLine_->setNoteMilliseconds(milliseconds);
}

// Cascade and Tile, then the open child windows with a check on the active one.
void MDIForm1::fillWindowMenu() {
    menuWindow->clear();
    connect(namedAction(menuWindow, QStringLiteral("&Cascade"), QStringLiteral("menuCascade")),
            &QAction::triggered, placement_, &SubWindowPlacement::cascade);
    connect(namedAction(menuWindow, QStringLiteral("&Tile"), QStringLiteral("menuTile")),
            &QAction::triggered, mdiArea_, &QMdiArea::tileSubWindows);
    menuWindow->addSeparator();
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        QAction* item =
            menuWindow->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle()));
        item->setCheckable(true);
        item->setChecked(window == mdiArea_->activeSubWindow());
        connect(item, &QAction::triggered, mdiArea_,
                [this, window] { mdiArea_->setActiveSubWindow(window); });
    }
}

// Pending events are not processed between the steps: start-up returns to the event loop soon
// enough, and handling socket events in the middle of it is what the splash alone may do.
void MDIForm1::MDIForm_Load() {
    const bool firstRun = !started_;
    const Settings before = settings();
    noteApplicationDir();
    if (firstRun) {
        showSplash();
    }
    if (!ensureConfigFile()) {
        return; // the program is ending
    }
    ensureWayPointDir();
    if (!loadSettings()) {
        return; // the program is ending
    }
    conversationWindows_->settingsLoaded();
    history_->start(); // the tables as they were, before the first frame
    reopenLinks(before, firstRun);
    started_ = true;
    openWayPointWindowAtStartup();
    mapWindows_->showOwnStation(); // the monitor windows left open by Setup too
}

void MDIForm1::menuExit_Click() {
    Winsock1_->finish(std::chrono::milliseconds(kEndSendMilliseconds));
    endProgram_(0);
}

// A new connection beacons anew 30 s after it comes up, so one the settings did not change is
// kept.
void MDIForm1::reopenLinks(const Settings& before, bool firstRun) {
    if (firstRun || engineConnectionChanged(before, settings())) {
        Winsock1_->closeLink();
        Winsock1_->connectAgw();
    }
    if (firstRun || aprsIsLoginChanged(before, settings())) {
        internet_->connectAprsIs(programVersion()); // closes the one it had first
    }
}

void MDIForm1::openWayPointWindowAtStartup() {
    mapWindows_->openWayPointWindowAtStartup();
}

// A home that cannot be written matters only when the configuration file must be made in it.
void MDIForm1::noteApplicationDir() {
    station_->setApplicationDir(applicationDirText(home_));
    homeWritable_ = ensureHomeWritable(home_);
}

void MDIForm1::showSplash() {
    auto* splash = new frmSplash(this);
    splash->show();
    // The one place events run inside a handler: to draw the splash, for as long as it shows (the
    // window system maps it some moments after show()). User input waits, so no menu can act in
    // the middle of start-up; socket events may run.
    waitForNextSecond(clock_, std::chrono::milliseconds(1100),
                      [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5); });
    splash->close();
}

// Without a file that names the station there is nothing to start with: the first-start
// questions make it, in one write. Cancel is the user's choice: the program ends quietly.
bool MDIForm1::ensureConfigFile() {
    const auto proposal = firstStartProposal(home_);
    if (!proposal) {
        return true;
    }
    if (!homeWritable_.ok) {
        prompt_.showMessage(homeNotWritableMessage(home_, homeWritable_.error));
        endProgram_(1);
        return false;
    }
    const auto answers = prompt_.askFirstStart(*proposal);
    if (!answers) {
        endProgram_(0);
        return false;
    }
    std::vector<ConfigChange> changes = firstStartChanges(*answers);
    const Result result = velmora::changeConfigKeys(home_, changes, defaultMapsDir_);
    if (result.ok) {
        return true;
    }
    prompt_.showMessage("Error: " + result.error);
    endProgram_(1);
    return false;
}

void MDIForm1::ensureWayPointDir() {
    const WayPointDirResult result = velmora::ensureWayPointDir(home_);
    station_->setWayPointDir(result.wayPointDir);
    if (!result.ok) {
        showStatusNote(QString::fromStdString(result.error));
    }
}

bool MDIForm1::loadSettings() {
    const ReadConfigResult result = readConfig(home_, station_->settings());
    if (!result.file.ok) {
        prompt_.showMessage("Error: " + result.file.error);
    }
    if (!result.hasCallsign) {
        prompt_.showMessage(kNoCallsignMessage);
        endProgram_(1);
        return false;
    }
    return true;
}

bool MDIForm1::changeConfig(const std::string& Key, std::string& Value, bool upCase) {
    const Result result = velmora::changeConfig(home_, Key, Value, upCase, defaultMapsDir_);
    if (!result.ok) {
        prompt_.showMessage("Error: Setting " + Key + " not saved\r" + result.error);
    }
    return result.ok;
}

// What the windows remember of themselves is not worth a box when it cannot be written.
void MDIForm1::rememberQuietly(const std::string& Key, std::string& Value) {
    const Result result = velmora::changeConfig(home_, Key, Value, false, defaultMapsDir_);
    if (!result.ok) {
        showStatusNote(QString::fromStdString("Setting " + Key + " not saved: " + result.error));
    }
}

// Written and used at once: the beacon, the maps and the distances go from the new place.
void MDIForm1::setMyPosition(double latitude, double longitude) {
    std::vector<ConfigChange> changes{{kMyLatKey, fixedDecimal(latitude, 5)},
                                      {kMyLonKey, fixedDecimal(longitude, 5)}};
    if (!changeConfigKeys(changes)) {
        return;
    }
    Settings& settings = station_->settings();
    settings.myLat = fixedDecimal(latitude, 5);
    settings.myLon = fixedDecimal(longitude, 5);
    mapWindows_->showOwnStation();
    showStatusNote(
        QStringLiteral("My position set to %1, %2")
            .arg(QString::fromStdString(settings.myLat), QString::fromStdString(settings.myLon)));
}

void MDIForm1::showMapStationDetails(const std::string& callsign) {
    const StationTable& stations = station_->stations();
    const StationSlot found = stations.findStation(callsign);
    if (!found.found) {
        return;
    }
    detailsShown_ = callsign;
    prompt_.showAlignedDetails(
        mapStationDetailsText(stations[found.index], stations.heardAt(found.index),
                              secondsSinceEpoch(clock_.now()), station_->settings()));
}

std::string MDIForm1::selectedStation() const {
    const StationsWindow* stations = stationsWindows_ ? stationsWindows_->window() : nullptr;
    const QMdiSubWindow* active = mdiArea_->activeSubWindow();
    if (stations != nullptr && active != nullptr && active->widget() == stations) {
        if (const auto current = stations->currentStation()) {
            return current->callsign;
        }
    }
    return detailsShown_;
}

bool MDIForm1::changeConfigKeys(std::vector<ConfigChange>& changes) {
    const Result result = velmora::changeConfigKeys(home_, changes, defaultMapsDir_);
    if (!result.ok) {
        prompt_.showMessage("Error: Settings not saved\r" + result.error);
    }
    return result.ok;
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
    const Settings& current = settings();
    form6_->show();
    form6_->raise();
    form6_->activateWindow();
    form6_->setCallsign(current.ownCallsign);
    form6_->setUnprotoAddress(current.unprotoAddress);
    form6_->setUnprotoPort(std::to_string(current.unprotoPort));
    form6_->setAGWwinsockIP(current.agwWinsockIP);
    form6_->setAGWport(current.agwPort);
    form6_->setBeaconText(current.beaconComment);
    form6_->setBeaconInterval(current.beaconInterval);
    form6_->setMapDir(current.mapDir);
    form6_->setEngineKind(current.engineKind);
    form6_->setOwnPosition(current.myLat, current.myLon);
    form6_->setMySymbol(current.mySymbol);
    form6_->setPositionBeaconMinutes(std::to_string(current.positionBeaconMinutes));
    form6_->setOwnBeacon(current.myPhg, current.myComment);
    form6_->setMessageSound(current.messageSound);
    form6_->setAprsIs(current.aprsIsOn, current.aprsIsServer, current.aprsIsPasscode,
                      current.aprsIsFilter, current.aprsIsSend);
    form6_->focusCallsign();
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
