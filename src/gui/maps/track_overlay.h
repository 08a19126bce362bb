// Where moving stations have been: a line through each station's places, one colour a station,
// leaving out the places older than the track age. Tracks are not labels: the eleventh minute's
// clearing leaves them.
#pragma once

#include "core/geo/station_plotting.h"
#include "gui/maps/map_overlay.h"

#include <QColor>
#include <QRect>
#include <vector>

namespace velmora {

struct StationTrack {
    QColor colour;
    std::vector<MapPoint> places; // map units, oldest first
    std::vector<long long> times; // when each was heard, in seconds of the local clock

    friend bool operator==(const StationTrack& a, const StationTrack& b);
};

// The track colour of a station: one of a fixed palette that reads on the bundled maps.
[[nodiscard]] QColor trackColour(const std::string& callsign);

// The tracks of the stations with two places or more, in map units of `scale`; a station's
// track is cut into pieces where it jumps (see joinsTrack).
[[nodiscard]] std::vector<StationTrack> stationTracks(const BeaconSource& stations,
                                                      const MapScale& scale);

class TrackOverlay : public MapOverlay {
public:
    void setTracks(std::vector<StationTrack> tracks);
    const std::vector<StationTrack>& tracks() const { return tracks_; }
    // Places heard before `time` are left out; 0 leaves none out.
    void setOldest(long long time) { oldest_ = time; }
    long long oldest() const { return oldest_; }
    // Whether a place was heard from `from` up to before `to`: moving the age limit between
    // them changes what is drawn.
    bool anyHeardBetween(long long from, long long to) const;
    void setShown(bool shown) { shown_ = shown; }
    bool shown() const { return shown_; }

    void paint(QPainter& painter, const MapTransform& transform, const QRect& area) const override;

private:
    std::vector<StationTrack> tracks_;
    std::vector<QRect> bounds_; // of each track, in map units: a paint skips those not in it
    long long oldest_ = 0;
    bool shown_ = true;
};

} // namespace velmora
