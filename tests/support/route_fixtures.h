// Small builders of waypoints and routes for the route tests.
#pragma once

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

} // namespace velmora::testing
