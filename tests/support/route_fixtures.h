// Small builders of waypoints and routes for the route tests.
#pragma once

#include "core/route/playback.h"
#include "core/route/waypoint.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace velmora::testing {

inline WayPointRecord waypoint(double lat, double lon, std::int16_t minutes, std::string name) {
    WayPointRecord w;
    w.decimalLat = lat;
    w.decimalLon = lon;
    w.timeFromLast = minutes;
    w.destinationName = std::move(name);
    return w;
}

inline Route routeOf(std::initializer_list<WayPointRecord> waypoints) {
    Route route;
    for (const auto& w : waypoints) {
        route.entries[static_cast<std::size_t>(route.count++)] = w;
    }
    return route;
}

// Lists a route of the named waypoints, a minute apart, in `playback`: stopped, line 0 selected
// (none for no names).
inline void listRoute(Playback& playback, std::initializer_list<const char*> names) {
    Route route;
    for (const char* name : names) {
        route.entries[static_cast<std::size_t>(route.count++)] = waypoint(51.5, -0.1, 1, name);
    }
    playback.route().replace(route);
    playback.populateList1();
}

} // namespace velmora::testing
