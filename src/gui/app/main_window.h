// MDIForm1: the main window, the hub that owns the settings and the engine link and runs start-up.
#pragma once

#include "core/app/clock.h"
#include "core/app/prompt.h"
#include "core/app/result.h"
#include "core/app/settings.h"
#include "core/geo/station_plotting.h"
#include "gui/app/station_setup_dialog.h"

#include <QMainWindow>
#include <QPointer>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMdiArea;
class QMenu;

namespace velmora {

class AprsIsLink;
class EngineLink;
class MessageRouter;
class ListWindows;
class TrafficModel;
class TrafficWindows;
class MapWindows;
class MessageWindows;
class ConversationWindows;
class PlaybackControl;
class RouteWindows;
class StationContext;
class StationsWindows;
class StationTable;
class SubWindowPlacement;
class frmSplash;
class OwnPositionBeacon;
class StatusLine;
class FrameDispatcher;
class HistoryKeeper;

class MDIForm1 : public QMainWindow, public StationSetupHost {
    Q_OBJECT
public:
    // `home` is where the program keeps its files (applicationDir); `defaultMapsDir` goes into a
    // newly created configuration file. `prompt` shows message and input boxes, `clock` times
    // the splash.
    MDIForm1(std::filesystem::path home, std::string defaultMapsDir, Prompt& prompt, Clock& clock,
             QWidget* parent = nullptr);
    ~MDIForm1() override;

    // The start-up sequence: at the first opening and again after Station Setup OK. Run again, it
    // shows no splash and keeps each link whose connection the new settings leave as it was.
    void MDIForm_Load() override;

    // Settings holders read by the other windows.
    const std::string& mapDir() const { return settings().mapDir; }
    const Settings& settings() const;

    // Replaces one key in the configuration file (not in memory: start-up reads it again).
    // False when the file could not be rewritten; the user has been told and the file is as it
    // was.
    bool changeConfig(const std::string& Key, std::string& Value, bool upCase);
    bool changeConfigKeys(std::vector<ConfigChange>& changes) override;
    void rememberQuietly(const std::string& Key, std::string& Value);
    // A map's "Set My Position Here".
    void setMyPosition(double latitude, double longitude);
    // The details of a station clicked on a map.
    void showMapStationDetails(const std::string& callsign);
    // The current station of the Stations window when it is the active window, else the station
    // whose details were shown last; empty when none.
    std::string selectedStation() const;

    // Label1: the texts that pass (each frame heard, the link's outcomes) and the notes for the
    // user that stay.
    StatusLine& statusLine() { return *statusLine_; }
    void showStatusNote(const QString& text) override;
    void setStatusNoteMilliseconds(int milliseconds);

    Prompt& prompt() override { return prompt_; }
    QMdiArea* mdiArea() const { return mdiArea_; }
    EngineLink& link() { return *Winsock1_; }
    AprsIsLink& internetLink() { return *internet_; }

    // The route window opening (true, with its playback) and closing (false). A route window may
    // instead keep station().reception().registerPlayRemote's registration, which ends when it
    // goes.
    void setPlayRemote(bool play, PlaybackControl* playback);
    // Settings, folders, error log, tables and reception handler.
    StationContext& station() { return *station_; }
    MapWindows& mapWindows() { return *mapWindows_; }
    TrafficWindows& trafficWindows() { return *trafficWindows_; }
    RouteWindows& routeWindows() { return *routeWindows_; }
    MessageWindows& messageWindows() { return *messageWindows_; }
    StationsWindows& stationsWindows() { return *stationsWindows_; }
    ConversationWindows& conversationWindows() { return *conversationWindows_; }
    HistoryKeeper& history() { return *history_; }

    // How the program ends, with its exit code. The program leaves its event loop; tests record.
    void setEndProgram(std::function<void(int)> endProgram) { endProgram_ = std::move(endProgram); }
    // File > Exit, and the end that a stop signal asks for: what waits for the engine goes to it
    // (for at most kEndSendMilliseconds), the link closes, and the program ends with code 0.
    void menuExit_Click();
    static constexpr int kEndSendMilliseconds = 2000;

    // The station's own position beacon, on the engine and on the internet.
    OwnPositionBeacon& positionBeacon() { return *beacon_; }
    // Action > Beacon Now: one beacon at once, or a note when no position is set.
    void menuBeaconNow_Click();
    static constexpr const char* kNoPositionNote =
        "Beacon Now: no position set (MY_LAT and MY_LON in Station Setup)";

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildStatusLine();
    void buildReception();
    void buildMapWindows();
    void buildMessageWindows();
    void buildHistory();
    void buildFrameDispatcher();
    bool linkIsUp() const;
    void fillWindowMenu();
    void showSplash();
    void showAbout();
    void openStationSetup();
    void reopenLinks(const Settings& before, bool firstRun);
    void noteApplicationDir();
    bool ensureConfigFile();
    void ensureWayPointDir();
    bool loadSettings();
    void openWayPointWindowAtStartup();
    void buildPositionBeacon();

    std::filesystem::path home_;
    std::string defaultMapsDir_;
    std::string detailsShown_; // the callsign of the last details box
    Prompt& prompt_;
    Clock& clock_;
    std::function<void(int)> endProgram_;
    Result homeWritable_;

    std::unique_ptr<StationContext> station_;

    QMdiArea* mdiArea_;
    SubWindowPlacement* placement_;
    StatusLine* statusLine_ = nullptr;
    QLabel* linkIndicator_; // the engine connection's state, address and version
    QMenu* menuWindow;
    EngineLink* Winsock1_;
    AprsIsLink* internet_;
    FrameDispatcher* frames_ = nullptr;   // each received frame, to reception, traffic and history
    QLabel* internetIndicator_ = nullptr; // shown while the internet source is on
    QPointer<Form6> form6_;
    std::unique_ptr<ListWindows> listWindows_;
    TrafficModel* traffic_;
    std::unique_ptr<TrafficWindows> trafficWindows_;
    std::unique_ptr<MapWindows> mapWindows_;
    std::unique_ptr<RouteWindows> routeWindows_;
    std::unique_ptr<MessageRouter> messageRouter_; // before the message windows that send by it
    std::unique_ptr<MessageWindows> messageWindows_;
    std::unique_ptr<StationsWindows> stationsWindows_;
    std::unique_ptr<ConversationWindows> conversationWindows_;
    QPointer<frmSplash> aboutBox_;
    std::unique_ptr<OwnPositionBeacon> beacon_;
    bool started_ = false;                   // start-up has run to its end once
    std::unique_ptr<HistoryKeeper> history_; // last: it watches the tables and the outbox
};

} // namespace velmora
