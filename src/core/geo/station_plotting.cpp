// What a monitor map shows of the heard stations.
#include "core/geo/station_plotting.h"

#include "core/geo/coordinates.h"

#include <algorithm>

namespace velmora {

std::uint32_t labelColour(const std::string& path) {
    if (path == "Heard Direct") {
        return kHeardDirectColour;
    }
    if (path.find("TCPIP") != std::string::npos) {
        return kInternetColour;
    }
    return kDigipeatedColour;
}

std::optional<StationLabel> plotStation(const StationCopyEntry& entry, const MapScale& scale) {
    if (entry.Lat.empty()) {
        return std::nullopt;
    }
    const std::int32_t y =
        convertLatORLontoXY(entry.Lat, scale.yUnit, scale.topLat, scale.bottomLat, true);
    const std::int32_t x =
        convertLatORLontoXY(entry.Lon, scale.xUnit, scale.leftLon, scale.rightLon, false);
    if (x == -1 || y == -1) {
        return std::nullopt;
    }
    const bool moving = entry.speedKnots && *entry.speedKnots > 0;
    return StationLabel{x,
                        y,
                        entry.callsign,
                        labelColour(entry.path),
                        entry.symbol,
                        moving ? entry.courseDegrees : std::nullopt};
}

void plotStations(const BeaconSource& stations, std::vector<StationCopyEntry>& stationCopy,
                  const MapScale& scale, const std::function<void(const StationLabel&)>& draw) {
    stationCopy.resize(kStationCopySlots);
    const std::size_t count = std::min<std::size_t>(stations.getBeaconCount(), kStationCopySlots);
    for (std::size_t i = 0; i < count; ++i) {
        StationCopyEntry& entry = stationCopy[i];
        entry = stations.mapStation(static_cast<std::uint16_t>(i));
        if (const auto label = plotStation(entry, scale)) {
            draw(*label);
        }
    }
}

bool nextMinuteClears(int& minuteCount) {
    ++minuteCount;
    if (minuteCount > 10) {
        minuteCount = 0;
        return true;
    }
    return false;
}

std::size_t LabelLayer::Hash::operator()(const StationLabel& label) const {
    std::size_t hash = std::hash<std::string>{}(label.callsign);
    for (const std::uint32_t part :
         {static_cast<std::uint32_t>(label.x), static_cast<std::uint32_t>(label.y), label.colour}) {
        hash = hash * 1000003U ^ part;
    }
    return hash;
}

void LabelLayer::draw(const StationLabel& label) {
    if (const auto found = where_.find(label); found != where_.end()) {
        labels_.splice(labels_.end(), labels_, found->second);
        return;
    }
    labels_.push_back(label);
    where_.emplace(label, std::prev(labels_.end()));
}

void LabelLayer::clear() {
    labels_.clear();
    where_.clear();
}

} // namespace velmora
