// The station without its windows: links, tables, history, beacon and the configuration file.
#include "gui/app/station_session.h"

#include "core/app/application_dir.h"
#include "core/app/file_names.h"
#include "core/app/first_start.h"
#include "core/geo/decimal_text.h"
#include "core/station/message_router.h"
#include "core/station/station_context.h"
#include "core/station/traffic_log.h"
#include "gui/app/frame_dispatcher.h"
#include "gui/app/own_position_beacon.h"
#include "gui/app/program_version.h"
#include "gui/history/history_keeper.h"
#include "gui/link/aprs_is_link.h"
#include "gui/link/engine_link.h"
#include "gui/lists/traffic_window.h"

#include <QCoreApplication>

namespace velmora {

StationSession::StationSession(std::filesystem::path home, std::string defaultMapsDir,
                               Prompt& prompt, Clock& clock, QObject* parent)
    : QObject(parent), home_(std::move(home)), defaultMapsDir_(std::move(defaultMapsDir)),
      prompt_(prompt), clock_(clock), endProgram_([](int code) { QCoreApplication::exit(code); }),
      station_(std::make_unique<StationContext>(home_)) {
    link_ = new EngineLink(station_->settings(), clock_, prompt_, this);
    connect(link_, &EngineLink::statusText, this, &StationSession::note);
    internet_ = new AprsIsLink(station_->settings(), clock_, this);
    connect(internet_, &AprsIsLink::statusText, this, &StationSession::note);
    ReceptionHandler& reception =
        station_->startReception(*link_, clock_, [this](const std::string& text) {
            emit passingText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        });
    reception.setInternetSender(internet_);
    traffic_ = new TrafficModel(this);
    // Outgoing messages go the way their addressee was heard.
    router_ = std::make_unique<MessageRouter>(station_->stations(), *link_, *internet_);
}

StationSession::~StationSession() {
    releaseWindowState();
    station_->reception().setInternetSender(nullptr);
}

// The history is made after the windows whose state it keeps, so the frames start only then.
void StationSession::keepWindowState(WindowState state) {
    station_->reception().setAnswerListener(&state.outbox);
    station_->reception().setMessageListener(&state.conversations);
    followLinksForOutbox(state.outbox);
    buildHistory(state);
    buildFrameDispatcher();
    beacon_ = std::make_unique<OwnPositionBeacon>(
        OwnBeaconServices{settings(), clock_, *link_, *internet_, std::move(state.routePlays)});
}

// The beacon goes before the route windows it asks, while the links may still change.
void StationSession::releaseWindowState() {
    beacon_.reset();
    delete frames_;
    frames_ = nullptr;
    station_->reception().setAnswerListener(nullptr);
    station_->reception().setMessageListener(nullptr);
    history_.reset();
}

// Outgoing messages wait while neither the engine nor a verified internet link is up.
void StationSession::followLinksForOutbox(MessageOutbox& outbox) {
    const auto update = [this, &outbox] {
        const bool engineUp = link_->linkStatus().state == LinkState::Connected;
        outbox.setLinkUp(engineUp || internet_->maySend());
    };
    update();
    connect(link_, &EngineLink::linkStatusChanged, this, update);
    connect(internet_, &AprsIsLink::linkStatusChanged, this, update);
}

void StationSession::buildHistory(WindowState& state) {
    HistoryServices services{settings(),
                             clock_,
                             station_->stationTable(),
                             station_->messageTable(),
                             state.outbox,
                             [this](const QString& text) { emit note(text); },
                             prompt_,
                             state.dialogParent};
    services.conversations = &state.conversations;
    services.selectedStation = std::move(state.selectedStation);
    history_ = std::make_unique<HistoryKeeper>(home_, std::move(services));
}

void StationSession::buildFrameDispatcher() {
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
    frames_->listenTo(*link_);
    frames_->listenTo(*internet_);
}

const Settings& StationSession::settings() const {
    return station_->settings();
}

// A home that cannot be written matters only when the configuration file must be made in it.
void StationSession::noteApplicationDir() {
    station_->setApplicationDir(applicationDirText(home_));
    homeWritable_ = ensureHomeWritable(home_);
}

bool StationSession::loadConfiguration() {
    if (!ensureConfigFile()) {
        return false;
    }
    ensureWayPointDir();
    return loadSettings();
}

// The tables as they were, before the first frame.
void StationSession::goOnAir(const Settings& before) {
    history_->start();
    reopenLinks(before, !started_);
    started_ = true;
}

// A new connection beacons anew 30 s after it comes up, so one the settings did not change is
// kept.
void StationSession::reopenLinks(const Settings& before, bool firstRun) {
    if (firstRun || engineConnectionChanged(before, settings())) {
        link_->closeLink();
        link_->connectAgw();
    }
    if (firstRun || aprsIsLoginChanged(before, settings())) {
        internet_->connectAprsIs(programVersion()); // closes the one it had first
    }
}

// Without a file that names the station there is nothing to start with: the first-start
// questions make it, in one write. Cancel is the user's choice: the program ends quietly.
bool StationSession::ensureConfigFile() {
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

void StationSession::ensureWayPointDir() {
    const WayPointDirResult result = velmora::ensureWayPointDir(home_);
    station_->setWayPointDir(result.wayPointDir);
    if (!result.ok) {
        emit note(QString::fromStdString(result.error));
    }
}

bool StationSession::loadSettings() {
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

bool StationSession::changeConfig(const std::string& Key, std::string& Value, bool upCase) {
    const Result result = velmora::changeConfig(home_, Key, Value, upCase, defaultMapsDir_);
    if (!result.ok) {
        prompt_.showMessage("Error: Setting " + Key + " not saved\r" + result.error);
    }
    return result.ok;
}

bool StationSession::changeConfigKeys(std::vector<ConfigChange>& changes) {
    const Result result = velmora::changeConfigKeys(home_, changes, defaultMapsDir_);
    if (!result.ok) {
        prompt_.showMessage("Error: Settings not saved\r" + result.error);
    }
    return result.ok;
}

// What the windows remember of themselves is not worth a box when it cannot be written.
void StationSession::rememberQuietly(const std::string& Key, std::string& Value) {
    const Result result = velmora::changeConfig(home_, Key, Value, false, defaultMapsDir_);
    if (!result.ok) {
        emit note(QString::fromStdString("Setting " + Key + " not saved: " + result.error));
    }
}

// The beacon, the maps and the distances go from the new place.
void StationSession::setMyPosition(double latitude, double longitude) {
    std::vector<ConfigChange> changes{{kMyLatKey, fixedDecimal(latitude, 5)},
                                      {kMyLonKey, fixedDecimal(longitude, 5)}};
    if (!changeConfigKeys(changes)) {
        return;
    }
    Settings& current = station_->settings();
    current.myLat = fixedDecimal(latitude, 5);
    current.myLon = fixedDecimal(longitude, 5);
    emit ownPositionMoved();
    emit note(
        QStringLiteral("My position set to %1, %2")
            .arg(QString::fromStdString(current.myLat), QString::fromStdString(current.myLon)));
}

void StationSession::beaconNow() {
    if (!beacon_->sendNow()) {
        emit note(QString::fromLatin1(kNoPositionNote));
    }
}

void StationSession::exitProgram() {
    link_->finish(std::chrono::milliseconds(kEndSendMilliseconds));
    endProgram_(0);
}

} // namespace velmora
