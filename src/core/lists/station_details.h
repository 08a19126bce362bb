// The details a map shows of a station clicked on it: those of Stations Heard, when it was last
// heard, and its distance and bearing from the own position.
#pragma once

#include "core/app/settings.h"
#include "core/station/station_table.h"

#include <string>

namespace velmora {

// The details of Stations Heard with the position in the readable form ("Position:"), then
// "Heard:" (how long ago), when the own position is set and the station has one, "Distance:" in
// the settings' units with the bearing from the own position (none for the own place), then the
// report's own lines. UTF-8: the bytes from the air are read as Latin-1.
[[nodiscard]] std::string mapStationDetailsText(const StationRecord& station, long long heardAt,
                                                long long now, const Settings& settings);

} // namespace velmora
