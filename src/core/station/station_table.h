// The table of heard stations: fixed slots taken in the order stations are first heard. When
// every slot is taken, a new station takes the slot of the station heard least recently.
#pragma once

#include "core/app/ascii_text.h"
#include "core/geo/station_facts.h"
#include "core/geo/station_plotting.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora {

struct StationRecord {
    std::string callsign; // as decoded (may end in a blank), or an object's name
    std::string Lat;      // APRS form, empty when no position
    std::string Lon;
    std::string status;
    std::string path; // "Heard Direct", a heard path up to its first "*", or empty
    std::string comment;
    // The symbol of the last position that had one, the motion of the last position, the
    // details of the last report that had a position or details, and the comment as shown.
    StationFacts facts{};

    bool operator==(const StationRecord&) const = default;
};

inline constexpr std::size_t kStationSlots = 1001;

// Told of every change a history of the table must keep, as it happens.
class StationTableListener {
public:
    virtual ~StationTableListener() = default;
    // The station in slot `index` was heard (its record is as the frame left it).
    virtual void stationHeard(std::size_t index) = 0;
    // A place was added to the track of slot `index`.
    virtual void trackPointAdded(std::size_t index, const TrackPoint& point) = 0;
};

// Where a report of a station goes: its slot and whether that slot already belongs to it.
struct StationSlot {
    std::size_t index = 0;
    bool found = false;

    bool operator==(const StationSlot&) const = default;
};

class StationTable : public BeaconSource {
public:
    StationTable()
        : stationTable_(kStationSlots), keyOfSlot_(kStationSlots), earlier_(kStationSlots, kNoSlot),
          later_(kStationSlots, kNoSlot), heardAt_(kStationSlots, 0),
          framesHeard_(kStationSlots, 0), tracks_(kStationSlots) {}

    std::uint16_t stationCount() const { return stationCount_; }
    bool isFull() const { return stationCount_ >= kStationSlots; }
    const StationRecord& operator[](std::size_t index) const { return stationTable_.at(index); }
    // The callsign slot `index` is found by (the report's source without surrounding blanks).
    const std::string& keyOf(std::size_t index) const { return keyOfSlot_.at(index); }
    // For changing a record: the table counts it as changed.
    StationRecord& slot(std::size_t index) {
        ++revision_;
        return stationTable_.at(index);
    }

    // The first used slot whose callsign equals `from`, both without surrounding blanks (exact
    // case). Otherwise the free slot at stationCount, which a blank `from` matches since its
    // callsign is empty; a full table has no free slot to match.
    StationSlot findStation(std::string_view from) const;

    // The slot for a station that findStation did not find: the free one at stationCount, or,
    // in a full table, the slot of the station heard least recently whose callsign is not
    // `keep` (the own callsign). That station is forgotten and its record emptied; the other
    // slots keep their places.
    std::size_t takeSlot(std::string_view keep);

    // Counts slot `index` (from takeSlot) as the station `from`'s, heard now.
    void addStation(std::string_view from, std::size_t index);
    // Counts the free slot at stationCount as the station `from`'s. Not for a full table.
    void addStation(std::string_view from) { addStation(from, stationCount_); }

    // The station in the used slot `index` has been heard again: one frame more.
    void markHeard(std::size_t index);
    // The frames the station in slot `index` was heard in since it took the slot.
    std::uint32_t framesHeard(std::size_t index) const;
    // Puts back the frames count of a used slot, as a restored history held it.
    void setFramesHeard(std::size_t index, std::uint32_t frames);

    // Goes up with every change of the table: a reader that saw the same number has nothing new
    // to read.
    std::uint64_t revision() const { return revision_; }
    std::optional<std::uint64_t> beaconRevision() const override { return revision_; }

    // The five fields the map windows plot, left unchanged for an index outside the table.
    void getBeaconItem(std::string& Lat, std::string& Lon, std::string& callsign,
                       std::string& status, std::string& path, std::uint16_t index) const;
    std::uint16_t getBeaconCount() const override { return stationCount_; }
    MapStation mapStation(std::uint16_t index) const override;
    std::span<const TrackPoint> track(std::uint16_t index) const override;
    // Adds a place to the track of slot `index`, unless it is where the station last was.
    void addTrackPoint(std::size_t index, const TrackPoint& point);

    // When the station in slot `index` was last heard, in seconds of the local clock.
    void setHeardAt(std::size_t index, long long seconds);
    long long heardAt(std::size_t index) const;

    // Null: nobody is told.
    void setListener(StationTableListener* listener) { listener_ = listener; }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };

    std::vector<StationRecord> stationTable_;
    std::uint16_t stationCount_ = 0;
    // Trimmed callsign of each used slot; the search must stay fast with every slot taken.
    std::unordered_map<std::string, std::uint16_t, KeyHash, std::equal_to<>> slotOfCallsign_;
    std::vector<std::string> keyOfSlot_; // the same, by slot

    // The used slots from least to most recently heard, as a list linked through the slots.
    static constexpr std::uint16_t kNoSlot = 0xFFFF;
    std::vector<std::uint16_t> earlier_;
    std::vector<std::uint16_t> later_;
    std::uint16_t leastRecent_ = kNoSlot;
    std::uint16_t mostRecent_ = kNoSlot;
    std::vector<long long> heardAt_;
    std::vector<std::uint32_t> framesHeard_;
    std::vector<std::vector<TrackPoint>> tracks_;
    std::uint64_t revision_ = 0;
    StationTableListener* listener_ = nullptr;
    void unlink(std::uint16_t index);
};

// Records how the station was heard this time (`digi` as decoded): "Heard Direct" stays for
// good; a path without "*" is heard direct; otherwise the heard path up to its first "*"
// replaces an internet path, a longer path or an empty one.
void updateHeardPath(std::string& path, const std::string& digi);

// The path of a station heard through the internet (from an APRS-IS server).
inline constexpr const char* kHeardThroughInternet = "TCPIP*";

// Records a station heard through the internet: an empty path or an internet one becomes
// kHeardThroughInternet; a path heard on air stays, since on air is how the station can be
// reached.
void updateInternetPath(std::string& path);

} // namespace velmora
