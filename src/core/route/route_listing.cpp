// The route window's caption and its two fixed-width lists, built from a route.
#include "core/route/route_listing.h"

#include "core/geo/coordinates.h"
#include "core/geo/decimal_text.h"
#include "core/route/distance.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace velmora {

namespace {

// Never cuts a longer text; it is kept whole and pushes the following fields to the right.
std::string padRight(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

// Also keeps a longer text whole instead of cutting it.
std::string alignRight(std::string text, std::size_t width) {
    if (text.size() < width) {
        return std::string(width - text.size(), ' ') + text;
    }
    return text;
}

// The from_chars result is ignored: text that does not start with a number gives 0, and "1.5x"
// gives 1.5.
double parseDecimal(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// "#0.0": at least one digit before the point, exactly one after it.
std::string oneDecimal(double value) {
    // A negative value that rounds to zero would be written with its sign, so it is listed as
    // plain "0.0".
    const std::string text = fixedDecimal(value, 1);
    return text == "-0.0" ? "0.0" : text;
}

// Same sign fix as oneDecimal, for a bearing with no decimals.
std::string bearingText(float bearing) {
    const std::string text = fixedDecimal(bearing, 0);
    return text == "-0" ? "0" : text;
}

std::string list1Line(const WayPointRecord& waypoint, const std::string& arrival,
                      const std::string& distance) {
    // The widths plus the single blanks put the fields at 0, 20+1=21, 21+4+1=26, 26+12+1=39 and
    // 39+12+1=52, matching kRouteList1Columns.
    return padRight(arrival, 20) + " " + padRight(std::to_string(waypoint.timeFromLast), 4) + " " +
           padRight(convertDecimaltoLatORLon(waypoint.decimalLat, true, true), 12) + " " +
           padRight(convertDecimaltoLatORLon(waypoint.decimalLon, false, true), 12) + " " +
           padRight(distance, 10);
}

std::string list2Line(const WayPointRecord& waypoint, const std::string& speed, float bearing) {
    // Speed 6+1=7 and bearing 7+4+1=12 give kRouteList2Columns; the name is not padded.
    return alignRight(speed, 6) + " " + alignRight(bearingText(bearing), 4) + " " +
           waypoint.destinationName;
}

} // namespace

std::string formatGeneralDateTime(const LocalDateTime& time) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month,
                  time.day, time.hour, time.minute, time.second);
    return text;
}

std::string distanceText(float kilometres) {
    return shortestDecimal(roundHalfEven(kilometres, 1));
}

std::string speedText(const std::string& distance, std::int16_t minutes) {
    // A leg of 0 minutes would divide by zero below.
    if (minutes == 0) {
        return "0.0";
    }
    const double speed = roundHalfEven(parseDecimal(distance) * (60.0 / minutes), 1);
    // For a speed of 100 or more, the four-character cut drops the fraction: 123.4 is cut to
    // "123." and listed as "123.0".
    const std::string cut = shortestDecimal(speed).substr(0, 4);
    return oneDecimal(parseDecimal(cut));
}

RouteListing buildRouteListing(const Route& route, const LocalDateTime& start,
                               const DateTimeFormatter& formatDateTime) {
    RouteListing listing;
    // The cast is used only after the check below has turned away counts under 1, so a negative
    // count never reaches it.
    const auto count = static_cast<std::size_t>(std::min(route.count, kRouteCapacity));
    if (route.count < 1) {
        return listing;
    }
    const auto& entries = route.entries;
    listing.caption = "Destination Information - " + entries[0].destinationName + " to " +
                      entries[count - 1].destinationName;
    // Arrival times add up leg by leg; the first entry's own timeFromLast is added too.
    LocalDateTime clock = start;
    // Carried from leg to leg: the first line lists 0, and each later line lists the value held
    // after its own DoDistance call.
    float bearing = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const WayPointRecord& here = entries[i];
        clock = addMinutes(clock, here.timeFromLast);
        // The first waypoint has no leg before it, so it is listed with distance "0" and speed
        // "0.0".
        std::string distance = "0";
        std::string speed = "0.0";
        if (i > 0) {
            const WayPointRecord& before = entries[i - 1];
            distance = distanceText(DoDistance(before.decimalLat, before.decimalLon,
                                               here.decimalLat, here.decimalLon, bearing));
            // The speed comes from the distance as listed, already rounded, so the two columns
            // agree.
            speed = speedText(distance, here.timeFromLast);
        }
        listing.list1.push_back(list1Line(here, formatDateTime(clock), distance));
        listing.list2.push_back(list2Line(here, speed, bearing));
    }
    return listing;
}

} // namespace velmora
