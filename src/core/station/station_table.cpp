// The table of heard stations and the heard-path rule.
#include "core/station/station_table.h"

namespace velmora {

StationSlot StationTable::findStation(std::string_view from) const {
    const std::string_view key = trimBlanks(from);
    if (const auto it = slotOfCallsign_.find(key); it != slotOfCallsign_.end()) {
        return {it->second, true};
    }
    return {stationCount_, key.empty() && !isFull()};
}

void StationTable::addStation(std::string_view from) {
    if (isFull()) {
        return;
    }
    slotOfCallsign_.emplace(std::string(trimBlanks(from)), stationCount_);
    ++stationCount_;
}

void StationTable::getBeaconItem(std::string& Lat, std::string& Lon, std::string& callsign,
                                 std::string& status, std::string& path,
                                 std::uint16_t index) const {
    if (index >= kStationSlots) {
        return;
    }
    const StationRecord& station = stationTable_[index];
    Lat = station.Lat;
    Lon = station.Lon;
    callsign = station.callsign;
    status = station.status;
    path = station.path;
}

void updateHeardPath(std::string& path, const std::string& digi) {
    static constexpr std::string_view kHeardDirect = "Heard Direct";
    if (path == kHeardDirect) {
        return;
    }
    const auto star = digi.find('*');
    if (star == std::string::npos) {
        path = kHeardDirect;
        return;
    }
    const std::string_view heard = std::string_view(digi).substr(0, star + 1);
    const bool viaInternet = path.find("TCPIP") != std::string::npos;
    if (viaInternet || trimBlanks(heard).size() <= trimBlanks(path).size() ||
        trimBlanks(path).empty()) {
        path = heard;
    }
}

} // namespace velmora
