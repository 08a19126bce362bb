// Station tracks over a monitor map.
#include "gui/maps/track_overlay.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace velmora {

namespace {

// Ten fixed colours; a callsign's hash picks one, so two different stations can share a colour.
constexpr std::array<QRgb, 10> kTrackPalette{
    qRgb(200, 0, 160), qRgb(230, 100, 0), qRgb(110, 40, 190), qRgb(0, 130, 60),
    qRgb(200, 20, 60), qRgb(0, 120, 140), qRgb(140, 70, 20),  qRgb(20, 40, 170),
    qRgb(110, 110, 0), qRgb(230, 50, 140)};

constexpr double kTrackWidth = 2;

} // namespace

QColor trackColour(const std::string& callsign) {
    // std::hash gives the same value for the same string within one run, so a station keeps its
    // colour through every rebuild of the tracks in that run.
    return QColor(kTrackPalette[std::hash<std::string>{}(callsign) % kTrackPalette.size()]);
}

// A jump no vehicle makes ends one piece of a track and starts the next.
std::vector<StationTrack> stationTracks(const BeaconSource& stations, const MapScale& scale) {
    std::vector<StationTrack> tracks;
    if (scale.xUnit == 0 || scale.yUnit == 0) {
        return tracks;
    }
    const std::uint16_t count = stations.getBeaconCount();
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::span<const TrackPoint> places = stations.track(i);
        // A single place cannot make a line, so such stations are skipped before any colour is
        // worked out.
        if (places.size() < 2) {
            continue;
        }
        const QColor colour = trackColour(stations.mapStation(i).callsign);
        // Every piece carries the station's colour, so all the pieces of one track look alike.
        StationTrack piece{colour, {}, {}};
        for (std::size_t at = 0; at < places.size(); ++at) {
            // When the step from the previous place fails joinsTrack, the piece so far is closed
            // and a fresh one starts with this place; places A, B, C, D with a jump between B and
            // C give the pieces A-B and C-D.
            if (at > 0 && !joinsTrack(places[at - 1], places[at])) {
                // A piece of one place, as between two jumps in a row, draws nothing and is
                // dropped; for A, jump, B, jump, C, D only C-D is kept.
                if (piece.places.size() >= 2) {
                    tracks.push_back(std::move(piece));
                }
                piece = StationTrack{colour, {}, {}};
            }
            // places and times grow together, so index i means the same place in both, which paint
            // relies on when it checks each time.
            piece.places.push_back(mapPointOf(places[at].latitude, places[at].longitude, scale));
            piece.times.push_back(places[at].time);
        }
        // The last piece is closed under the same two-place rule.
        if (piece.places.size() >= 2) {
            tracks.push_back(std::move(piece));
        }
    }
    return tracks;
}

bool operator==(const StationTrack& a, const StationTrack& b) {
    // Places are compared by their coordinates, element by element; lists of different lengths
    // compare unequal.
    return a.colour == b.colour && a.times == b.times &&
           std::equal(a.places.begin(), a.places.end(), b.places.begin(), b.places.end(),
                      [](MapPoint p, MapPoint q) { return p.x == q.x && p.y == q.y; });
}

void TrackOverlay::setTracks(std::vector<StationTrack> tracks) {
    tracks_ = std::move(tracks);
    // bounds_ is rebuilt in step with tracks_, one rectangle at each track's index, because paint
    // reads bounds_[t] for tracks_[t].
    bounds_.clear();
    for (const StationTrack& track : tracks_) {
        QRect bounds;
        for (const MapPoint& place : track.places) {
            // Each place adds a 1x1 rectangle; uniting with the empty QRect at the start yields
            // just that rectangle, so the result covers every place of the track.
            bounds |= QRect(place.x, place.y, 1, 1);
        }
        bounds_.push_back(bounds);
    }
}

bool TrackOverlay::anyHeardBetween(long long from, long long to) const {
    // The order of the two arguments does not matter, and the range is half-open: 100 and 200,
    // either way round, count times 100 to 199.
    const auto [low, high] = std::minmax(from, to);
    for (const StationTrack& track : tracks_) {
        for (const long long time : track.times) {
            if (time >= low && time < high) {
                return true;
            }
        }
    }
    return false;
}

void TrackOverlay::paint(QPainter& painter, const MapTransform& transform,
                         const QRect& area) const {
    if (!shown_ || tracks_.empty()) {
        return;
    }
    // save and restore leave the caller's pen, brush and render hints as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The area is widened by the line width, so a stroke whose centre lies just outside the area
    // still paints the edge that falls inside it.
    const QRectF reach =
        QRectF(area).adjusted(-kTrackWidth, -kTrackWidth, kTrackWidth, kTrackWidth);
    // The widened area in map units, one more unit each way for rounding, lets whole tracks be
    // skipped on their bounds before any point is transformed.
    const QRect reachInMapUnits(
        QPoint(transform.fromPicture(reach.left()) - 1, transform.fromPicture(reach.top()) - 1),
        QPoint(transform.fromPicture(reach.right()) + 1,
               transform.fromPicture(reach.bottom()) + 1));
    QPolygonF line;
    QList<QLineF> segments;
    for (std::size_t t = 0; t < tracks_.size(); ++t) {
        if (!bounds_[t].intersects(reachInMapUnits)) {
            continue;
        }
        const StationTrack& track = tracks_[t];
        line.clear();
        for (std::size_t i = 0; i < track.places.size(); ++i) {
            // Places heard before oldest_ are left out of the drawn line but stay in the track, so
            // changing the age limit needs no rebuild.
            if (track.times[i] < oldest_) {
                continue;
            }
            const QPointF place(transform.toPicture(track.places[i].x),
                                transform.toPicture(track.places[i].y));
            // Places within a pixel of the last one drawn add nothing but time.
            if (line.isEmpty() || (place - line.back()).manhattanLength() >= 1) {
                line << place;
            }
        }
        // Fewer than two points draw nothing; the box test also skips tracks whose bounds met the
        // area but whose kept, recent places lie outside it.
        if (line.size() < 2 || !line.boundingRect().adjusted(-1, -1, 1, 1).intersects(reach)) {
            continue;
        }
        // Separate strokes: a polyline's joins cost the stroker several times as much.
        segments.clear();
        for (qsizetype i = 1; i < line.size(); ++i) {
            segments.append(QLineF(line[i - 1], line[i]));
        }
        // Flat caps end each segment at its own points, so neighbouring segments do not paint caps
        // over one another.
        painter.setPen(QPen(track.colour, kTrackWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLines(segments);
    }
    painter.restore();
}

} // namespace velmora
