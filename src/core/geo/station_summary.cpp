// A station in a few words.
#include "core/geo/station_summary.h"

namespace velmora {

std::string heardViaText(const std::string& path) {
    // Switching on labelColour keeps the words in step with the map's colours. An empty path falls
    // to the default and reads "via digipeaters".
    switch (labelColour(path)) {
    case kHeardDirectColour:
        return "heard direct";
    case kInternetColour:
        return "via the internet";
    default:
        return path.empty() ? std::string("via digipeaters") : "via " + path;
    }
}

std::string heardAgoText(long long heardAt, long long now) {
    if (heardAt <= 0) {
        return {};
    }
    // A heard time ahead of `now` counts as 0 seconds, so it reads "just now".
    const long long seconds = now > heardAt ? now - heardAt : 0;
    if (seconds < 5) {
        return "just now";
    }
    if (seconds < 60) {
        return std::to_string(seconds) + " s ago";
    }
    const long long minutes = seconds / 60;
    if (minutes < 60) {
        return std::to_string(minutes) + " min ago";
    }
    const long long hours = minutes / 60;
    // Example: 11100 s gives 185 min, so 3 h and 185 % 60 = 5 min. From 48 h it counts whole days:
    // 50 h gives "2 days ago".
    if (hours < 48) {
        return std::to_string(hours) + " h " + std::to_string(minutes % 60) + " min ago";
    }
    return std::to_string(hours / 24) + " days ago";
}

std::string stationSummary(const MapStation& station, long long now, std::string_view symbolWords) {
    // Builds up to three lines: callsign and symbol words; how the station was heard and when;
    // then its comment or status.
    std::string text = station.callsign;
    if (!symbolWords.empty()) {
        text += " (" + std::string(symbolWords) + ")";
    }
    text += "\n" + heardViaText(station.path);
    if (const std::string ago = heardAgoText(station.heardAt, now); !ago.empty()) {
        text += ", " + ago;
    }
    // The comment as the Stations window shows it: a weather report's readings in words.
    const std::string& words =
        station.facts.commentText.empty() ? station.status : station.facts.commentText;
    if (!words.empty()) {
        text += "\n" + words;
    }
    return text;
}

} // namespace velmora
