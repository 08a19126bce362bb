// The groups of windows inside the main window, each built over the station session and wired
// to it: the maps, the lists, the traffic, the routes, the messages, the Stations window and the
// conversations.
#pragma once

#include <QString>
#include <memory>
#include <string>

class QMainWindow;
class QMdiArea;

namespace velmora {

class ConversationWindows;
class ListWindows;
class MapWindows;
class MessageWindows;
class RouteWindows;
class StationSession;
class StationsWindows;
class TrafficWindows;

class WindowGroups {
public:
    // The dialogs are windows of their own over `main`; the others open in `area`.
    WindowGroups(QMainWindow& main, QMdiArea& area, StationSession& session);
    ~WindowGroups();
    WindowGroups(const WindowGroups&) = delete;
    WindowGroups& operator=(const WindowGroups&) = delete;

    ListWindows& listWindows() { return *lists_; }
    TrafficWindows& trafficWindows() { return *traffic_; }
    MapWindows& mapWindows() { return *maps_; }
    RouteWindows& routeWindows() { return *routes_; }
    MessageWindows& messageWindows() { return *messages_; }
    StationsWindows& stationsWindows() { return *stations_; }
    ConversationWindows& conversationWindows() { return *conversations_; }

    // The details of a station clicked on a map or in the Stations window.
    void showStationDetails(const std::string& callsign);
    // The current station of the Stations window when it is the active window, else the station
    // whose details were shown last; empty when none.
    std::string selectedStation() const;
    // Whether the route window's playback beacons the route's places instead of the own one.
    bool routePlays() const;

private:
    void buildMapWindows();

    QMainWindow& main_;
    QMdiArea& area_;
    StationSession& session_;
    std::string detailsShown_; // the callsign of the last details box
    std::unique_ptr<ListWindows> lists_;
    std::unique_ptr<TrafficWindows> traffic_;
    std::unique_ptr<MapWindows> maps_;
    std::unique_ptr<RouteWindows> routes_;
    std::unique_ptr<MessageWindows> messages_; // before the conversations that reply by it
    std::unique_ptr<StationsWindows> stations_;
    std::unique_ptr<ConversationWindows> conversations_;
};

} // namespace velmora
