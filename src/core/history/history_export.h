// The history's exports: the stations as CSV, a station's track as GPX 1.1 and the traffic between
// two times as a traffic file that velmora-replay plays; each written whole or not at all.
#pragma once

#include "core/app/clock.h"
#include "core/app/result.h"
#include "core/history/history_records.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The calendar time of `seconds` (secondsSinceEpoch's inverse).
LocalDateTime dateTimeOfSeconds(long long seconds);
// "2026-12-13 14:03:22".
std::string formatDateTime(const LocalDateTime& time);

// One line of headings, then one line per station: callsign, latitude and longitude in decimal
// degrees (empty without a position), symbol, status, comment, heard path, last heard (local
// time). Texts are read as Latin-1 and written as UTF-8, quoted where CSV needs it.
std::string stationsCsv(const std::vector<StoredStation>& stations);

// A GPX 1.1 document with the track of `name`: one track segment, a point per position with its
// time in UTC (local seconds less `utcOffsetSeconds`, the local clock's lead over UTC).
std::string trackGpx(std::string_view name, const std::vector<StoredPosition>& positions,
                     long long utcOffsetSeconds);

// A monitor text as the TNC2 line of a traffic file: "SRC>DEST,PATH:info", with every control
// byte, "<" and a closing blank as <0xNN>. Empty when the text has no "Fm ... To ..." header.
std::string monitorTextToTnc2(std::string_view monitor);

// The traffic as a traffic file: a comment naming the span, then each frame at its seconds from
// the first.
std::string trafficFileText(const std::vector<TrafficRecord>& traffic);

// Writes `text` to a temporary file beside `target` and renames it over `target`.
Result writeExportFile(const std::filesystem::path& target, std::string_view text);

} // namespace velmora
