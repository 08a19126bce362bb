// The table of heard stations and the heard-path rule.
#include "core/station/station_table.h"

namespace velmora {

// The trimmed source is looked up in the hash map. A miss points at the free slot stationCount_,
// and only a blank source counts as found there. With 5 slots used, a blank source gets {5, true},
// so the handler writes slot 5 and calls markHeard(5), which ignores an unused slot. The station
// count stays at 5.
StationSlot StationTable::findStation(std::string_view from) const {
    const std::string_view key = trimBlanks(from);
    if (const auto it = slotOfCallsign_.find(key); it != slotOfCallsign_.end()) {
        return {it->second, true};
    }
    return {stationCount_, key.empty() && !isFull()};
}

// A table that is not full hands out the free slot untouched. A full one empties the least
// recently heard slot.
std::size_t StationTable::takeSlot(std::string_view keep) {
    if (!isFull()) {
        return stationCount_;
    }
    const std::string_view own = trimBlanks(keep);
    std::uint16_t index = leastRecent_;
    // When the own callsign is least recent, the next slot up the list is taken instead, unless
    // the own slot is the only one in the list.
    if (keyOfSlot_[index] == own && later_[index] != kNoSlot) {
        index = later_[index]; // only one slot can hold the own callsign
    }
    // The map entry is dropped only when it points at this slot, so another slot that holds the
    // same key keeps its lookup.
    if (const auto it = slotOfCallsign_.find(keyOfSlot_[index]);
        it != slotOfCallsign_.end() && it->second == index) {
        slotOfCallsign_.erase(it);
    }
    keyOfSlot_[index].clear();
    // The slot stays linked in the recency list. addStation's markHeard then moves it to the most
    // recent end.
    stationTable_[index] = StationRecord{};
    tracks_[index].clear();
    framesHeard_[index] = 0;
    ++revision_;
    return index;
}

void StationTable::addStation(std::string_view from, std::size_t index) {
    // Only the free slot at stationCount_ or a used one is accepted. emplace leaves an existing
    // key's mapping unchanged.
    if (index > stationCount_ || index >= kStationSlots) {
        return;
    }
    const auto slot = static_cast<std::uint16_t>(index);
    keyOfSlot_[slot] = trimBlanks(from);
    slotOfCallsign_.emplace(keyOfSlot_[slot], slot);
    if (slot == stationCount_) {
        ++stationCount_;
    }
    // The count is reset and then raised by markHeard, so a new station starts at one frame. With
    // 7 slots used, slot 7 makes the count 8 and its frames 1.
    framesHeard_[slot] = 0;
    markHeard(slot);
}

void StationTable::markHeard(std::size_t index) {
    // Unused slots are ignored, such as the free slot a blank source was written to.
    if (index >= stationCount_) {
        return;
    }
    const auto slot = static_cast<std::uint16_t>(index);
    ++framesHeard_[slot];
    ++revision_;
    // The most recent slot only counts the frame, since it already sits at the end.
    if (slot == mostRecent_) {
        return;
    }
    unlink(slot);
    earlier_[slot] = mostRecent_;
    later_[slot] = kNoSlot;
    if (mostRecent_ != kNoSlot) {
        later_[mostRecent_] = slot;
    }
    mostRecent_ = slot;
    // The first slot ever heard becomes both ends of the list.
    if (leastRecent_ == kNoSlot) {
        leastRecent_ = slot;
    }
}

// Splices the slot out and repairs its neighbours or the list's ends. A slot that was never
// linked, with both links kNoSlot and at neither end, changes nothing.
void StationTable::unlink(std::uint16_t index) {
    const std::uint16_t before = earlier_[index];
    const std::uint16_t after = later_[index];
    if (before != kNoSlot) {
        later_[before] = after;
    } else if (leastRecent_ == index) {
        leastRecent_ = after;
    }
    if (after != kNoSlot) {
        earlier_[after] = before;
    } else if (mostRecent_ == index) {
        mostRecent_ = before;
    }
    earlier_[index] = kNoSlot;
    later_[index] = kNoSlot;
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

void updateInternetPath(std::string& path) {
    if (trimBlanks(path).empty() || path.find("TCPIP") != std::string::npos) {
        path = kHeardThroughInternet;
    }
}

void updateHeardPath(std::string& path, const std::string& digi) {
    static constexpr std::string_view kHeardDirect = "Heard Direct";
    if (path == kHeardDirect) {
        return;
    }
    // With path empty and digi "RELAY*,WIDE2-1", heard is "RELAY*" and it is stored. A later
    // "WIDE1-1,RELAY*" is longer, so "RELAY*" stays.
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

namespace velmora {

MapStation StationTable::mapStation(std::uint16_t index) const {
    // Slots past stationCount_ give an empty MapStation.
    if (index >= stationCount_) {
        return {};
    }
    const StationRecord& record = stationTable_[index];
    MapStation station;
    station.callsign = record.callsign;
    station.Lat = record.Lat;
    station.Lon = record.Lon;
    station.status = record.status;
    station.path = record.path;
    station.comment = record.comment;
    station.heardAt = heardAt_[index];
    station.facts = record.facts;
    return station;
}

void StationTable::setHeardAt(std::size_t index, long long seconds) {
    // The revision goes up before the listener is told, so a listener that reads revision()
    // already sees the change.
    if (index < heardAt_.size()) {
        heardAt_[index] = seconds;
        ++revision_;
        if (listener_ != nullptr) {
            listener_->stationHeard(index);
        }
    }
}

void StationTable::setFramesHeard(std::size_t index, std::uint32_t frames) {
    if (index < stationCount_) {
        framesHeard_[index] = frames;
        ++revision_;
    }
}

std::uint32_t StationTable::framesHeard(std::size_t index) const {
    return index < framesHeard_.size() ? framesHeard_[index] : 0;
}

std::span<const TrackPoint> StationTable::track(std::uint16_t index) const {
    return index < tracks_.size() ? std::span<const TrackPoint>(tracks_[index])
                                  : std::span<const TrackPoint>();
}

void StationTable::addTrackPoint(std::size_t index, const TrackPoint& point) {
    if (index >= tracks_.size()) {
        return;
    }
    std::vector<TrackPoint>& track = tracks_[index];
    // A repeat of the last place adds nothing and tells nobody. A full track drops its oldest
    // point first, keeping at most kTrackPoints.
    if (!track.empty() && track.back().latitude == point.latitude &&
        track.back().longitude == point.longitude) {
        return;
    }
    if (track.size() == kTrackPoints) {
        track.erase(track.begin());
    }
    track.push_back(point);
    ++revision_;
    if (listener_ != nullptr) {
        listener_->trackPointAdded(index, point);
    }
}

long long StationTable::heardAt(std::size_t index) const {
    return index < heardAt_.size() ? heardAt_[index] : 0;
}

} // namespace velmora
