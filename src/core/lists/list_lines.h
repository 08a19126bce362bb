// The fixed-width lines, captions and details text of the Stations Heard and Messages Received
// windows.
#pragma once

#include "core/station/message_table.h"
#include "core/station/station_table.h"

#include <cstddef>
#include <string>

namespace velmora {

// Callsign in 10 columns, the heard path without its "*" marks in 44, a blank, status in 70.
std::string stationListLine(const StationRecord& station);
// Where each of those fields starts, in characters: callsign, path, status.
inline constexpr int kStationListColumns[] = {0, 10, 55};

// Sender in 10 columns, addressee in 10, a blank, the text in 60.
std::string messageListLine(const MessageRecord& message);
// Where each of those fields starts: sender, addressee, text.
inline constexpr int kMessageListColumns[] = {0, 10, 21};

// Every field of the station, one labelled line each, after an empty first line (CR ends lines).
std::string stationDetailsText(const StationRecord& station);
// A line of the details: CR, the label in 11 columns, the value.
std::string detailLine(const char* label, const std::string& value);
// The lines of the details after the callsign and the position: path, status, comment, symbol.
std::string stationDetailsAfterPosition(const StationRecord& station);

std::string stationsHeardCaption(std::size_t lines);
std::string messagesReceivedCaption(std::size_t lines);

} // namespace velmora
