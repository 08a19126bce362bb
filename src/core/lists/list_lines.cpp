// The fixed-width list lines and captions of the two list windows.
#include "core/lists/list_lines.h"

#include "core/app/ascii_text.h"
#include "core/aprs/symbol.h"

#include <algorithm>

namespace velmora {

namespace {

std::string withoutStars(std::string path) {
    // Every "*" goes, wherever it stands in the path.
    path.erase(std::remove(path.begin(), path.end(), '*'), path.end());
    return path;
}

// The symbol in words, after its two characters; no line for a station without one.
std::string symbolLine(const std::string& symbol) {
    // An empty string adds no line to the details.
    if (symbol.empty()) {
        return {};
    }
    const std::string_view name = symbolName(symbol);
    // A symbol with no known name is shown as its two characters alone; otherwise it reads "name
    // (symbol)".
    return detailLine("Symbol:", name.empty() ? symbol : std::string(name) + " (" + symbol + ")");
}

} // namespace

std::string detailLine(const char* label, const std::string& value) {
    // Each line begins with CR, so the whole details text begins with one, which gives the empty
    // first line.
    return "\r" + padr(label, 11) + value;
}

std::string stationListLine(const StationRecord& station) {
    const std::string path =
        station.path == kHeardThroughInternet ? "through the internet" : withoutStars(station.path);
    // 10 + 44 + 1 put the status at column 55, as kStationListColumns says.
    return padr(station.callsign, 10) + padr(path, 44) + " " + padr(station.status, 70);
}

std::string messageListLine(const MessageRecord& message) {
    // 10 + 10 + 1 put the text at column 21, as kMessageListColumns says.
    return padr(message.from, 10) + padr(message.to, 10) + " " + padr(message.message, 60);
}

std::string stationDetailsText(const StationRecord& station) {
    // Latitude and longitude are shown as stored; the rest comes from
    // stationDetailsAfterPosition().
    return detailLine("Callsign:", station.callsign) + detailLine("Latitude:", station.Lat) +
           detailLine("Longitude:", station.Lon) + stationDetailsAfterPosition(station);
}

std::string stationDetailsAfterPosition(const StationRecord& station) {
    return detailLine("Path:", station.path) + detailLine("Status:", station.status) +
           detailLine("Comment:", station.comment) + symbolLine(station.facts.symbol);
}

std::string stationsHeardCaption(std::size_t lines) {
    return "Stations Heard [" + std::to_string(lines) + "]";
}

std::string messagesReceivedCaption(std::size_t lines) {
    return "Messages Received [" + std::to_string(lines) + "]";
}

} // namespace velmora
