// Putting the restored history back into the tables.
#include "core/history/history_restore.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace velmora {

namespace {

void restoreStations(const std::vector<RestoredStation>& restored, StationTable& stations) {
    const std::size_t count = std::min(restored.size(), kStationSlots);
    for (std::size_t index = 0; index < count; ++index) {
        const RestoredStation& entry = restored[index];
        stations.addStation(entry.station.key, index);
        stations.slot(index) = entry.station.record;
        for (const TrackPoint& point : entry.track) {
            stations.addTrackPoint(index, point);
        }
    }
    // The station heard least recently is the first to make room, as before.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return restored[a].station.heardAt < restored[b].station.heardAt;
    });
    for (const std::size_t index : order) {
        stations.markHeard(index);
        stations.setHeardAt(index, restored[index].station.heardAt);
    }
}

} // namespace

void restoreTables(const RestoredHistory& restored, StationTable& stations, MessageTable& messages,
                   std::string_view ownCallsign) {
    if (stations.stationCount() == 0) {
        restoreStations(restored.stations, stations);
    }
    if (messages.messageCount() == 0) {
        for (const MessageRecord& record : restored.messages) {
            messages.append(record.from, record.to, record.message, ownCallsign, record.number);
        }
    }
}

} // namespace velmora
