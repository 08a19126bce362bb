// A waypoint and the fixed-size route array that every route holder keeps.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace velmora {

struct WayPointRecord {
    std::string latText; // carried, never filled by the program
    std::string lonText;
    double decimalLat = 0;         // north positive
    double decimalLon = 0;         // east positive
    std::int16_t timeFromLast = 0; // minutes from the previous waypoint; 0 for the first
    std::string destinationName;

    friend bool operator==(const WayPointRecord&, const WayPointRecord&) = default;
};

// Indices 0 to 100.
inline constexpr std::int16_t kRouteCapacity = 101;

// A route: the entries below `count` are in use; those above may hold stale values.
struct Route {
    std::array<WayPointRecord, kRouteCapacity> entries{};
    std::int16_t count = 0;
};

} // namespace velmora
