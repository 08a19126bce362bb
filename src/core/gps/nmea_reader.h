// NMEA 0183 sentences from a GPS receiver on a serial port: RMC and GGA from any talker ($GP,
// $GN, $GL, $GA, $BD...). A sentence is taken only with its checksum, and only when it is right.
#pragma once

#include "core/gps/gps_report.h"

#include <string_view>

namespace velmora {

// One sentence, with or without its CR LF. RMC gives the fix, position, speed, course and UTC
// date and time; GGA the fix, position, altitude, satellites in use and UTC time. Other
// well-formed sentences are ignored; a line without a checksum, with a wrong one, or with a
// field that does not read is refused. Any bytes are accepted.
[[nodiscard]] GpsLineResult readNmeaSentence(std::string_view line);

} // namespace velmora
