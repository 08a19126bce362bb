// The route held by the route window, filled entry by entry through its setters.
#include "core/route/route_holder.h"

#include <algorithm>

namespace velmora {

namespace {

// Checks the array's bounds, 0 to 100, not the count in use.
bool inArray(std::int16_t index) {
    return index >= 0 && index < kRouteCapacity;
}

} // namespace

// Returns null for an index outside the array, so each setter quietly does nothing there. An index
// at or above the count is still written, into an entry that stays unused until setWayCount covers
// it.
WayPointRecord* RouteHolder::entry(std::int16_t index) {
    return inArray(index) ? &route_.entries[static_cast<std::size_t>(index)] : nullptr;
}

// None of the setters touch the count; the caller has to call setWayCount after filling the
// entries.
void RouteHolder::setLat(const std::string& Lat, std::int16_t index) {
    if (auto* e = entry(index)) {
        e->latText = Lat;
    }
}

void RouteHolder::setLon(const std::string& Lon, std::int16_t index) {
    if (auto* e = entry(index)) {
        e->lonText = Lon;
    }
}

void RouteHolder::setDecimalLat(double decimalLat, std::int16_t index) {
    if (auto* e = entry(index)) {
        e->decimalLat = decimalLat;
    }
}

void RouteHolder::setDecimalLon(double decimalLon, std::int16_t index) {
    if (auto* e = entry(index)) {
        e->decimalLon = decimalLon;
    }
}

void RouteHolder::setTimeFromLast(std::int16_t timeFromLast, std::int16_t index) {
    if (auto* e = entry(index)) {
        e->timeFromLast = timeFromLast;
    }
}

void RouteHolder::setDestinationName(const std::string& destinationName, std::int16_t index) {
    if (auto* e = entry(index)) {
        e->destinationName = destinationName;
    }
}

void RouteHolder::setWayCount(std::int16_t in_wayCount) {
    // Out-of-range counts are clamped, not refused: -3 gives 0 and 150 gives 101.
    route_.count = std::clamp<std::int16_t>(in_wayCount, 0, kRouteCapacity);
}

std::optional<std::string> RouteHolder::getDestinationName(int index) const {
    // Compares against the count, not the capacity, so entries written beyond the count are never
    // returned here.
    if (index < 0 || index >= route_.count) {
        return std::nullopt;
    }
    return route_.entries[static_cast<std::size_t>(index)].destinationName;
}

void RouteHolder::replace(const Route& route) {
    route_ = route;
    // The copied count is clamped again, so a route carrying a count of 150 is held with 101.
    setWayCount(route.count);
}

void sendRouteEntries(const Route& route, RouteHolder& holder) {
    // Bounded by both the count and the capacity, so a negative count sends nothing. The count
    // itself is not sent.
    for (std::int16_t i = 0; i < route.count && i < kRouteCapacity; ++i) {
        const WayPointRecord& e = route.entries[static_cast<std::size_t>(i)];
        holder.setLat(e.latText, i);
        holder.setLon(e.lonText, i);
        holder.setDecimalLat(e.decimalLat, i);
        holder.setDecimalLon(e.decimalLon, i);
        holder.setTimeFromLast(e.timeFromLast, i);
        holder.setDestinationName(e.destinationName, i);
    }
}

} // namespace velmora
