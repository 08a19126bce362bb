// What the Stations window takes from the station session and the other windows: the table, the
// settings, the details box, the monitor maps and the configuration file.
#pragma once

#include "gui/lists/stations_window.h"

namespace velmora {

class StationSession;
class WindowGroups;

// A station not shown on any map is said so on the status line; units chosen, and the window's
// sort and column widths, are used at once and written to the configuration file.
[[nodiscard]] StationsWindowServices stationsWindowServices(StationSession& session,
                                                            WindowGroups& windows);

} // namespace velmora
