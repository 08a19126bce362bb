// gpsd's JSON line protocol: what the program asks for once connected, and the reports it
// reads back, one JSON object a line.
#pragma once

#include "core/gps/gps_report.h"

#include <string_view>

namespace velmora {

// Sent once on connecting: reports as JSON, one object a line, from then on.
inline constexpr std::string_view kGpsdWatchCommand = "?WATCH={\"enable\":true,\"json\":true}\n";

// One line. TPV gives the fix (mode 2 or 3), position, altitude, speed in m/s, track and UTC
// time; SKY the satellites in use ("uSat", else those of "satellites" marked "used"). VERSION,
// DEVICES, WATCH and any other class are ignored; a line that is not a JSON object with a
// "class" is refused. Any bytes are accepted.
[[nodiscard]] GpsLineResult readGpsdLine(std::string_view line);

} // namespace velmora
