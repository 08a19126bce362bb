// What a monitor map shows of the heard stations.
#include "core/geo/station_plotting.h"

#include "core/geo/coordinates.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <unordered_map>

namespace velmora {

std::uint32_t labelColour(const std::string& path) {
    // Only an exact "Heard Direct" counts as direct. "TCPIP" anywhere in the path means the
    // internet. Anything else, an empty path too, is digipeated.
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
    // A -1 from either conversion drops the label.
    if (x == -1 || y == -1) {
        return std::nullopt;
    }
    return StationLabel{x,
                        y,
                        entry.callsign,
                        labelColour(entry.path),
                        entry.facts.symbol,
                        entry.facts.motion.heading()};
}

void plotStations(const BeaconSource& stations, std::vector<StationCopyEntry>& stationCopy,
                  const MapScale& scale, const std::function<void(const StationLabel&)>& draw) {
    // Only the first `count` slots are written on this pass.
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

bool PlottedRevision::takeNews(const BeaconSource& stations, const MapScale& scale) {
    const std::optional<std::uint64_t> revision = stations.beaconRevision();
    // A source without a revision never matches, so each of its passes draws. drawn_ is also
    // reset, so a later revision is never compared with a stale scale.
    if (revision && drawn_ && drawn_->revision == *revision && drawn_->scale == scale) {
        return false;
    }
    drawn_.reset();
    if (revision) {
        drawn_ = Drawn{*revision, scale};
    }
    return true;
}

namespace {

double kilometresBetween(const TrackPoint& a, const TrackPoint& b) {
    constexpr double kEarthRadiusKm = 6371.0;
    constexpr double kRadiansPerDegree = std::numbers::pi / 180;
    const double lat1 = a.latitude * kRadiansPerDegree;
    const double lat2 = b.latitude * kRadiansPerDegree;
    const double halfLat = std::sin((lat2 - lat1) / 2);
    const double halfLon = std::sin((b.longitude - a.longitude) * kRadiansPerDegree / 2);
    const double h = halfLat * halfLat + std::cos(lat1) * std::cos(lat2) * halfLon * halfLon;
    // Clamping keeps h inside asin's domain when rounding pushes it just past 1.
    return 2 * kEarthRadiusKm * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0)));
}

} // namespace

bool joinsTrack(const TrackPoint& from, const TrackPoint& to) {
    // At least one second: two fixes with the same time give hours = 1/3600 rather than a division
    // by zero.
    const double hours = static_cast<double>(std::max(std::llabs(to.time - from.time), 1LL)) / 3600;
    // A degree of latitude or longitude is at most 111.2 km: a leg shorter than that bound
    // needs no trigonometry, as most legs of a track are.
    const double atMostKm =
        (std::abs(to.latitude - from.latitude) + std::abs(to.longitude - from.longitude)) * 111.2;
    // Example: 0.01° of latitude plus 0.01° of longitude bound the leg at 2.224 km. At 60 s apart
    // the limit is max(2, 1200/60) = 20 km, so it joins without trigonometry.
    if (atMostKm <= std::max(kLongestJitterKm, kFastestTrackKmh * hours)) {
        return true;
    }
    const double km = kilometresBetween(from, to);
    if (std::isnan(km)) {
        // NaN coordinates make the distance NaN; such a leg never joins.
        return false;
    }
    if (km <= kLongestJitterKm) {
        return true;
    }
    return km / hours <= kFastestTrackKmh;
}

// Calls 1 to 10 return false. The 11th returns true and restarts the count at 0.
bool nextMinuteClears(int& minuteCount) {
    ++minuteCount;
    if (minuteCount > 10) {
        minuteCount = 0;
        return true;
    }
    return false;
}

// Hashes the callsign, x, y and colour. Labels equal in all fields hash alike, since equality also
// compares those fields.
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
        // splice moves the existing node to the end without copying it. List iterators stay valid,
        // so where_ needs no update.
        labels_.splice(labels_.end(), labels_, found->second);
        return;
    }
    labels_.push_back(label);
    where_.emplace(label, std::prev(labels_.end()));
}

// The first pass counts each callsign's labels. The second counts them down, and the label that
// reaches 0 is the last. Example: A, B, A gives [B, A]. The string_view keys point into labels_
// and live only for this call.
std::vector<const StationLabel*> LabelLayer::newestOfEachStation() const {
    std::unordered_map<std::string_view, std::size_t> laterLabels;
    for (const StationLabel& label : labels_) {
        ++laterLabels[label.callsign];
    }
    std::vector<const StationLabel*> newest;
    for (const StationLabel& label : labels_) {
        if (--laterLabels[label.callsign] == 0) {
            newest.push_back(&label);
        }
    }
    return newest;
}

void LabelLayer::clear() {
    // Both are emptied together, so where_ keeps no iterator into the emptied list.
    labels_.clear();
    where_.clear();
}

} // namespace velmora
