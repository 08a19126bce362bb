// What a map says of a station in a few words: how it was heard and how long ago.
#pragma once

#include "core/geo/station_plotting.h"

#include <string>
#include <string_view>

namespace velmora {

// "heard direct", "via the internet", or "via " and the digipeaters of the heard path.
[[nodiscard]] std::string heardViaText(const std::string& path);

// "just now", "45 s ago", "12 min ago", "3 h 5 min ago", "2 days ago"; empty when not known.
[[nodiscard]] std::string heardAgoText(long long heardAt, long long now);

// The callsign with what the station is in words ("car"; none when empty), how it was heard and
// when, then its comment as lists show it (commentText) or else its status, a line each.
[[nodiscard]] std::string stationSummary(const MapStation& station, long long now,
                                         std::string_view symbolWords = {});

} // namespace velmora
