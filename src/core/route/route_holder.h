// The route held by the route window, filled entry by entry through its setters.
#pragma once

#include "core/route/waypoint.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

// Setters overwrite one field of one entry and nothing else; indices outside 0 to 100 are
// ignored.
class RouteHolder {
public:
    void setLat(const std::string& Lat, std::int16_t index);
    void setLon(const std::string& Lon, std::int16_t index);
    void setDecimalLat(double decimalLat, std::int16_t index);
    void setDecimalLon(double decimalLon, std::int16_t index);
    void setTimeFromLast(std::int16_t timeFromLast, std::int16_t index);
    void setDestinationName(const std::string& destinationName, std::int16_t index);
    // Counts beyond the array are held to 0 to 101.
    void setWayCount(std::int16_t in_wayCount);
    // Nullopt for an index outside the entries in use (as -1, when no line is selected).
    std::optional<std::string> getDestinationName(int index) const;

    std::int16_t wayCount() const { return route_.count; }
    const Route& route() const { return route_; }
    // Replaces the entries and the count at once (Reverse).
    void replace(const Route& route);

private:
    WayPointRecord* entry(std::int16_t index);

    Route route_;
};

// The first step of handing a route to the route window: every field of every entry in use,
// in the order the window expects. The caller then sets the count and lists the route.
void sendRouteEntries(const Route& route, RouteHolder& holder);

} // namespace velmora
