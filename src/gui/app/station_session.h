// The station without its windows: the settings and tables, both links, the one way a received
// frame goes, the outgoing messages' way out, the history, the own beacon and the configuration
// file. What the user should see it says through its signals.
#pragma once

#include "core/app/clock.h"
#include "core/app/config_file.h"
#include "core/app/prompt.h"
#include "core/app/result.h"
#include "core/app/settings.h"

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace velmora {

class AprsIsLink;
class Conversations;
class EngineLink;
class FrameDispatcher;
class HistoryKeeper;
class MessageOutbox;
class MessageRouter;
class OwnPositionBeacon;
class StationContext;
class TrafficModel;

// What the windows hold of the station: the history restores and keeps it, and the own beacon
// steps aside while the route window's playback beacons instead.
struct WindowState {
    MessageOutbox& outbox;
    Conversations& conversations;
    QWidget* dialogParent;                        // of the history's file dialogs
    std::function<std::string()> selectedStation; // empty when none
    std::function<bool()> routePlays;
};

class StationSession : public QObject {
    Q_OBJECT
public:
    // `home` is where the program keeps its files (applicationDir); `defaultMapsDir` goes into a
    // newly created configuration file. `prompt` shows message and input boxes.
    StationSession(std::filesystem::path home, std::string defaultMapsDir, Prompt& prompt,
                   Clock& clock, QObject* parent = nullptr);
    ~StationSession() override;

    // The history and the own beacon start once the windows that hold `state` are built; frames
    // are handled from then on. Released before those windows go.
    void keepWindowState(WindowState state);
    void releaseWindowState();

    // Start-up, in this order: the home noted, the configuration file made if need be and read
    // (false: the program is ending), then the history restored and the links opened. Run again
    // after Station Setup, it keeps each link whose connection the new settings leave as it was.
    void noteApplicationDir();
    bool loadConfiguration();
    void goOnAir(const Settings& before);
    bool started() const { return started_; }

    // Replaces one key in the configuration file (not in memory: start-up reads it again).
    // False when the file could not be rewritten; the user has been told and the file is as it
    // was.
    bool changeConfig(const std::string& Key, std::string& Value, bool upCase);
    bool changeConfigKeys(std::vector<ConfigChange>& changes);
    void rememberQuietly(const std::string& Key, std::string& Value);
    // A map's "Set My Position Here": written and used at once.
    void setMyPosition(double latitude, double longitude);

    // Action > Beacon Now: one beacon at once, or a note when no position is set.
    void beaconNow();
    static constexpr const char* kNoPositionNote =
        "Beacon Now: no position set (MY_LAT and MY_LON in Station Setup)";

    // How the program ends, with its exit code. The program leaves its event loop; tests record.
    void setEndProgram(std::function<void(int)> endProgram) { endProgram_ = std::move(endProgram); }
    // File > Exit, and the end that a stop signal asks for: what waits for the engine goes to it
    // (for at most kEndSendMilliseconds), the link closes, and the program ends with code 0.
    void exitProgram();
    static constexpr int kEndSendMilliseconds = 2000;

    const Settings& settings() const;
    StationContext& station() { return *station_; }
    EngineLink& link() { return *link_; }
    AprsIsLink& internetLink() { return *internet_; }
    MessageRouter& messageRouter() { return *router_; }
    TrafficModel& traffic() { return *traffic_; }
    FrameDispatcher& frames() { return *frames_; }
    HistoryKeeper& history() { return *history_; }
    OwnPositionBeacon& positionBeacon() { return *beacon_; }
    Prompt& prompt() { return prompt_; }
    Clock& clock() { return clock_; }

signals:
    // A note for the user, which stays on the status line for its time.
    void note(const QString& text);
    // A text that passes on the status line: each frame heard.
    void passingText(const QString& text);
    // The own position changed in the settings.
    void ownPositionMoved();

private:
    void buildHistory(WindowState& state);
    void buildFrameDispatcher();
    void followLinksForOutbox(MessageOutbox& outbox);
    void reopenLinks(const Settings& before, bool firstRun);
    bool ensureConfigFile();
    void ensureWayPointDir();
    bool loadSettings();

    std::filesystem::path home_;
    std::string defaultMapsDir_;
    Prompt& prompt_;
    Clock& clock_;
    std::function<void(int)> endProgram_;
    Result homeWritable_;
    bool started_ = false; // start-up has run to its end once
    std::unique_ptr<StationContext> station_;
    EngineLink* link_;
    AprsIsLink* internet_;
    TrafficModel* traffic_;
    std::unique_ptr<MessageRouter> router_;
    FrameDispatcher* frames_ = nullptr; // each received frame, to reception, traffic and history
    std::unique_ptr<OwnPositionBeacon> beacon_;
    std::unique_ptr<HistoryKeeper> history_; // it watches the tables and the outbox
};

} // namespace velmora
