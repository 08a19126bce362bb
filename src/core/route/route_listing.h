// The route window's caption and its two fixed-width lists, built from a route.
#pragma once

#include "core/app/clock.h"
#include "core/route/waypoint.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora {

inline constexpr const char* kNewRouteCaption = "Destination Information - New";

// Writes the arrival time of a waypoint; the window supplies the user's locale form.
using DateTimeFormatter = std::function<std::string(const LocalDateTime&)>;

// "2026-12-12 14:03:22": the form used when the window supplies none.
std::string formatGeneralDateTime(const LocalDateTime& time);

struct RouteListing {
    std::string caption = kNewRouteCaption;
    std::vector<std::string> list1; // arrival, minutes, latitude, longitude, distance
    std::vector<std::string> list2; // speed, bearing, name
};

// Where the fields of the two lists start, in characters (a longer field pushes the rest along).
inline constexpr int kRouteList1Columns[] = {0, 21, 26, 39, 52};
inline constexpr int kRouteList2Columns[] = {0, 7, 12};

// The caption and both lists for a route starting at `start`. A field longer than its width
// is kept whole and pushes the rest of the line along. An empty route keeps the caption
// "Destination Information - New" and lists nothing.
RouteListing buildRouteListing(const Route& route, const LocalDateTime& start,
                               const DateTimeFormatter& formatDateTime = formatGeneralDateTime);

// The leg's distance as listed: rounded to one decimal (halves to even), shortest form.
std::string distanceText(float kilometres);

// The speed column's text before alignment: distance x 60 / minutes rounded to one decimal,
// cut to four characters, then written with one decimal ("#0.0"); "0.0" for 0 minutes.
std::string speedText(const std::string& distance, std::int16_t minutes);

} // namespace velmora
