// What a monitor map shows of the heard stations: a callsign label for each station on the map,
// coloured by how it was heard, added to the map's drawings every few seconds.
#pragma once

#include "core/geo/map_scale.h"
#include "core/geo/station_facts.h"

#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora {

// A heard station as the maps read it from the station table.
struct MapStation {
    std::string callsign;
    std::string Lat; // APRS form, empty when the station has no position
    std::string Lon;
    std::string status;
    std::string path; // how it was heard: "Heard Direct", the digipeaters, or through TCPIP
    std::string comment{};
    long long heardAt = 0; // when last heard, in seconds of the local clock; 0: not known
    StationFacts facts{};
};

// One slot of a monitor window's copy of the station table.
using StationCopyEntry = MapStation;

// A place a station was heard at, and when (seconds of the local clock).
struct TrackPoint {
    double latitude = 0;
    double longitude = 0;
    long long time = 0;

    bool operator==(const TrackPoint&) const = default;
};

// Whether a track goes straight on from `from` to `to`: false for a jump no vehicle makes, a
// position read wrong or a station that took another's callsign, which would draw a line across
// the map. A leg is a jump when it is longer than kLongestJitterKm and its speed above
// kFastestTrackKmh, counting at least one second between the two places.
[[nodiscard]] bool joinsTrack(const TrackPoint& from, const TrackPoint& to);
// Above the ground speed of an airliner in the jet stream (about 1100 km/h).
inline constexpr double kFastestTrackKmh = 1200;
// Below this, a leg is jitter of the position or of the clock, whatever its speed.
inline constexpr double kLongestJitterKm = 2;

// How many distinct places a station's track keeps, the latest.
inline constexpr std::size_t kTrackPoints = 500;

// The heard stations as the plotting reads them, entry by entry.
class BeaconSource {
public:
    virtual ~BeaconSource() = default;
    virtual std::uint16_t getBeaconCount() const = 0;
    // The station in slot `index`; an empty record for an index outside the table.
    virtual MapStation mapStation(std::uint16_t index) const = 0;
    // The places the station in slot `index` was heard at, oldest first.
    virtual std::span<const TrackPoint> track(std::uint16_t /*index*/) const { return {}; }
    // Moves on with every change of what the maps read; nullopt for a source that does not
    // count its changes, which every pass reads anew.
    virtual std::optional<std::uint64_t> beaconRevision() const { return std::nullopt; }
};

// What a map last plotted from: the source's revision and the map's scale. A pass that finds
// both as they were has nothing new to draw.
class PlottedRevision {
public:
    // Whether a pass over `stations` on `scale` may draw something new; when it may, they are
    // remembered as drawn.
    [[nodiscard]] bool takeNews(const BeaconSource& stations, const MapScale& scale);
    // The next pass draws whatever it finds: the map's drawings went.
    void forget() { drawn_.reset(); }

private:
    struct Drawn {
        std::uint64_t revision = 0;
        MapScale scale;
    };
    std::optional<Drawn> drawn_;
};

inline constexpr std::size_t kStationCopySlots = 1001;

// Label colours as red + 256 * green + 65536 * blue.
inline constexpr std::uint32_t kHeardDirectColour = 255;     // red
inline constexpr std::uint32_t kInternetColour = 65535;      // yellow
inline constexpr std::uint32_t kDigipeatedColour = 16777215; // white

std::uint32_t labelColour(const std::string& path);

// A label: a black box 100 map units a character wide and 200 high with its top-left corner at
// the station's position, and the callsign written over it in `colour`.
struct StationLabel {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string callsign;
    std::uint32_t colour = 0;
    std::string symbol{};         // table and code, drawn at the position; empty: a plain marker
    std::optional<int> heading{}; // of a station on the move: an arrow points that way

    std::int32_t width() const { return 100 * static_cast<std::int32_t>(callsign.size()); }
    static constexpr std::int32_t height() { return 200; }
    friend bool operator==(const StationLabel&, const StationLabel&) = default;
};

// The label of one entry, or nullopt when it has no position or lies off the map.
std::optional<StationLabel> plotStation(const StationCopyEntry& entry, const MapScale& scale);

// The 5-second pass: copies each entry of the table (at most its 1001 slots) into `stationCopy`
// and hands the label of every station on the map to `draw`, in table order.
void plotStations(const BeaconSource& stations, std::vector<StationCopyEntry>& stationCopy,
                  const MapScale& scale, const std::function<void(const StationLabel&)>& draw);

// The 60-second pass's count: true on every eleventh minute, when the map is cleared.
bool nextMinuteClears(int& minuteCount);

// The labels drawn on a map since it was last cleared, in drawing order. Drawing a label that
// is already there moves it to the top: what shows is the same as drawing it twice, while the
// layer stays as small as the set of distinct labels.
class LabelLayer {
public:
    void draw(const StationLabel& label);
    void clear();
    const std::list<StationLabel>& labels() const { return labels_; }
    // The last label drawn of each station, in drawing order: where a track shows the way a
    // station went, its older labels would only crowd the map.
    std::vector<const StationLabel*> newestOfEachStation() const;

private:
    struct Hash {
        std::size_t operator()(const StationLabel& label) const;
    };
    std::list<StationLabel> labels_;
    std::unordered_map<StationLabel, std::list<StationLabel>::iterator, Hash> where_;
};

} // namespace velmora
