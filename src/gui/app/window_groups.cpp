// The groups of windows inside the main window and their wiring to the station session.
#include "gui/app/window_groups.h"

#include "core/lists/station_details.h"
#include "core/station/message_router.h"
#include "core/station/station_context.h"
#include "gui/app/station_session.h"
#include "gui/app/stations_wiring.h"
#include "gui/link/engine_link.h"
#include "gui/lists/list_windows.h"
#include "gui/lists/traffic_window.h"
#include "gui/maps/map_windows.h"
#include "gui/messaging/conversation_windows.h"
#include "gui/messaging/message_windows.h"
#include "gui/messaging/retry_schedule.h"
#include "gui/route/playback_minute.h"
#include "gui/route/route_windows.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace velmora {

WindowGroups::WindowGroups(QMainWindow& main, QMdiArea& area, StationSession& session)
    : main_(main), area_(area), session_(session) {
    // The groups are built in a set order: the maps before the routes that connect to them, and
    // the messages before the conversations that take *messages_. The callbacks hold `session` by
    // reference, so the session must outlive these groups.
    StationContext& station = session.station();
    traffic_ = std::make_unique<TrafficWindows>(area, session.traffic());
    lists_ = std::make_unique<ListWindows>(area, session.prompt(), station.stations(),
                                           station.messages());
    buildMapWindows();
    messages_ = std::make_unique<MessageWindows>(
        area, main, session.clock(), session.messageRouter(), retryScheduleFromEnvironment());
    conversations_ = std::make_unique<ConversationWindows>(
        area, main, session.clock(), *messages_, station.settings(),
        [&session](const std::string& key, std::string value) {
            session.rememberQuietly(key, value);
        });
    // The Stations window's services are given this object, so they reach back to its members.
    stations_ = std::make_unique<StationsWindows>(area, stationsWindowServices(session, *this));
}

WindowGroups::~WindowGroups() = default;

void WindowGroups::buildMapWindows() {
    // All the map callbacks capture this session by reference, as the constructor's do.
    StationSession& session = session_;
    maps_ = std::make_unique<MapWindows>(
        area_, main_,
        MapWindowServices{session.station().settings(), session.station().stations(),
                          [&session](const std::string& key, std::string value) {
                              // Map settings changed here go through changeConfig with false;
                              // other keys are only remembered quietly.
                              session.changeConfig(key, value, false);
                          },
                          [&session](const std::string& key, std::string value) {
                              session.rememberQuietly(key, value);
                          },
                          [&session](const QString& text) { emit session.note(text); }});
    // maps_ is the context object, so the connection ends when the map windows are destroyed.
    QObject::connect(maps_.get(), &MapWindows::stationDetailsRequested, maps_.get(),
                     [this](const std::string& callsign) { showStationDetails(callsign); });
    QObject::connect(maps_.get(), &MapWindows::setMyPositionRequested, &session,
                     &StationSession::setMyPosition);
    QObject::connect(&session, &StationSession::ownPositionMoved, maps_.get(),
                     &MapWindows::showOwnStation);
    // The route windows are made after the maps so that Open Way Points on a map can be connected
    // to them.
    routes_ = std::make_unique<RouteWindows>(
        area_, main_,
        RouteWindowServices{
            session.clock(), session.link(), session.station().settings(), session.prompt(),
            [&session] { return std::filesystem::path(session.station().wayPointDir()); },
            [&session](bool play, PlaybackControl* playback) {
                session.station().setPlayRemote(play, playback);
            },
            localeDateTime, playbackMinuteMilliseconds()});
    QObject::connect(maps_.get(), &MapWindows::openWayPointsRequested, routes_.get(),
                     &RouteWindows::openWayPoints);
}

void WindowGroups::showStationDetails(const std::string& callsign) {
    const StationTable& stations = session_.station().stations();
    const StationSlot found = stations.findStation(callsign);
    // An unknown callsign shows nothing and leaves the last details' callsign as it was.
    if (!found.found) {
        return;
    }
    // Remembered for selectedStation once the Stations window is no longer active.
    detailsShown_ = callsign;
    session_.prompt().showAlignedDetails(
        mapStationDetailsText(stations[found.index], stations.heardAt(found.index),
                              secondsSinceEpoch(session_.clock().now()), session_.settings()));
}

std::string WindowGroups::selectedStation() const {
    // Checks for stations_ being null, since it is the last group built.
    const StationsWindow* stations = stations_ ? stations_->window() : nullptr;
    const QMdiSubWindow* active = area_.activeSubWindow();
    if (stations != nullptr && active != nullptr && active->widget() == stations) {
        if (const auto current = stations->currentStation()) {
            // When the Stations window is active, its current station wins even over a more recent
            // details box.
            return current->callsign;
        }
    }
    return detailsShown_;
}

bool WindowGroups::routePlays() const {
    // routes_ is dereferenced without a check, since the constructor always builds it. A positive
    // timer interval counts as playing.
    const Form4* route = routes_->routeWindow();
    return route != nullptr && route->timerInterval() > 0;
}

} // namespace velmora
