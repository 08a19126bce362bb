// The rows of the Stations window, their texts, order and filter.
#include "core/lists/station_rows.h"

#include "core/app/ascii_text.h"
#include "core/aprs/symbol.h"
#include "core/aprs/weather_words.h"
#include "core/geo/coordinates.h"
#include "core/geo/decimal_text.h"
#include "core/geo/station_summary.h"
#include "core/route/distance.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Used for distances and, after converting knots to km/h, for speeds.
constexpr double kMilesPerKm = 0.621371192;
// Kilometres in a nautical mile, so knots times this gives km/h.
constexpr double kKmPerNauticalMile = 1.852;

// Returns no position unless both the latitude and longitude texts read as APRS degrees.
std::optional<LatLon> recordPosition(const StationRecord& record) {
    const auto lat = readAprsDegrees(record.Lat, true);
    const auto lon = readAprsDegrees(record.Lon, false);
    if (!lat || !lon) {
        return std::nullopt;
    }
    return LatLon{*lat, *lon};
}

// Requires row.position to be set; stationRow checks this first. The bearing stays empty for
// distances under kLeastDistanceWithBearingKm.
void measureFrom(const LatLon& own, StationRow& row) {
    float bearing = 0;
    const float km = DoDistance(own.lat, own.lon, row.position->lat, row.position->lon, bearing);
    row.distanceKm = km;
    row.bearingDegrees = bearingFrom(km, bearing);
}

std::string degreesText(int degrees) {
    return std::to_string(degrees) + "\u00b0";
}

// Compares characters through lowerAscii. An empty part matches any text, but std::search on an
// empty text returns text.end(), so part.empty() is tested separately.
bool containsNoCase(std::string_view text, std::string_view part) {
    const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                   [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
    return found != text.end() || part.empty();
}

// Gives a three-way result using operator< alone: -1, 1, or 0 when neither value is less.
template <typename T> int compareValues(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Gives the same three-way result without regard to case, using lessNoCase both ways.
int compareText(std::string_view a, std::string_view b) {
    return lessNoCase(a, b) ? -1 : (lessNoCase(b, a) ? 1 : 0);
}

// Decides whether a row counts as having a value for the sort. Frames always has one, even at 0,
// while a heard time counts only when above 0.
bool hasValue(const StationRow& row, StationColumn column) {
    switch (column) {
    case StationColumn::Callsign:
        return !row.callsign.empty();
    case StationColumn::Symbol:
        return !row.symbolWords.empty();
    case StationColumn::LastHeard:
        return row.heardAt > 0;
    case StationColumn::HeardVia:
        return !row.heardVia.empty();
    case StationColumn::Distance:
        return row.distanceKm.has_value();
    case StationColumn::Bearing:
        return row.bearingDegrees.has_value();
    case StationColumn::Position:
        return row.position.has_value();
    case StationColumn::Speed:
        return row.motion.speedKnots.has_value();
    case StationColumn::Course:
        return row.motion.courseDegrees.has_value();
    case StationColumn::Text:
        return !row.text.empty();
    case StationColumn::Frames:
        return true;
    }
    return false;
}

// Both rows have a value in the column.
int compareColumn(const StationRow& a, const StationRow& b, StationColumn column) {
    // Optional values are dereferenced, so both rows must pass hasValue. Last heard compares b
    // with a, putting larger (more recent) times first going up. Position orders by latitude, then
    // longitude.
    switch (column) {
    case StationColumn::Callsign:
        return compareText(a.callsign, b.callsign);
    case StationColumn::Symbol:
        return compareText(a.symbolWords, b.symbolWords);
    case StationColumn::LastHeard:
        return compareValues(b.heardAt, a.heardAt);
    case StationColumn::HeardVia:
        return compareText(a.heardVia, b.heardVia);
    case StationColumn::Distance:
        return compareValues(*a.distanceKm, *b.distanceKm);
    case StationColumn::Bearing:
        return compareValues(*a.bearingDegrees, *b.bearingDegrees);
    case StationColumn::Position:
        return compareValues(std::pair(a.position->lat, a.position->lon),
                             std::pair(b.position->lat, b.position->lon));
    case StationColumn::Speed:
        return compareValues(*a.motion.speedKnots, *b.motion.speedKnots);
    case StationColumn::Course:
        return compareValues(*a.motion.courseDegrees, *b.motion.courseDegrees);
    case StationColumn::Text:
        return compareText(a.text, b.text);
    case StationColumn::Frames:
        return compareValues(a.frames, b.frames);
    }
    return 0;
}

} // namespace

// Latitude is bounded by 90 and longitude by 180. If either text fails, there is no own position.
std::optional<LatLon> ownPosition(const Settings& settings) {
    const auto lat = parseDecimalDegrees(settings.myLat, 90);
    const auto lon = parseDecimalDegrees(settings.myLon, 180);
    if (!lat || !lon) {
        return std::nullopt;
    }
    return LatLon{*lat, *lon};
}

// A path with the direct or internet label colour becomes that word. Any other path is shown with
// every '*' removed, so "N0DIG-3*" becomes "N0DIG-3".
std::string heardViaWords(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    switch (labelColour(path)) {
    case kHeardDirectColour:
        return "direct";
    case kInternetColour:
        return "internet";
    default:
        break;
    }
    std::string words = path;
    std::erase(words, '*');
    return words;
}

// Distance and bearing are filled in only when both the station's position and `own` are known.
// The text is the comment when there is one, else the status.
StationRow stationRow(const StationTable& stations, std::uint16_t slot,
                      const std::optional<LatLon>& own) {
    const StationRecord& record = stations[slot];
    StationRow row;
    row.slot = slot;
    row.callsign = trimBlanks(record.callsign);
    row.symbolWords = symbolName(record.facts.symbol);
    row.heardAt = stations.heardAt(slot);
    row.heardVia = heardViaWords(record.path);
    row.position = recordPosition(record);
    if (row.position && own) {
        measureFrom(*own, row);
    }
    row.motion = record.facts.motion;
    row.text = record.facts.commentText.empty() ? record.status : record.facts.commentText;
    row.frames = stations.framesHeard(slot);
    return row;
}

// Each index of the result equals its row's slot.
std::vector<StationRow> stationRows(const StationTable& stations,
                                    const std::optional<LatLon>& own) {
    std::vector<StationRow> rows;
    rows.reserve(stations.stationCount());
    for (std::uint16_t slot = 0; slot < stations.stationCount(); ++slot) {
        rows.push_back(stationRow(stations, slot, own));
    }
    return rows;
}

// The negated comparison also refuses a NaN distance. Rounding and then % 360 turn a bearing of
// 359.6 into 360 and then 0.
std::optional<int> bearingFrom(double km, double bearing) {
    if (!(km >= kLeastDistanceWithBearingKm)) {
        return std::nullopt;
    }
    return static_cast<int>(std::lround(bearing)) % 360;
}

// Kilometres come back unchanged for any unit other than Miles.
double distanceInUnits(double km, DistanceUnits units) {
    return units == DistanceUnits::Miles ? km * kMilesPerKm : km;
}

// One decimal below 100 in the shown unit, none from 100 up. For example, 99.94 km gives one
// decimal, and 150 km in miles is 93.2057, also with one decimal.
std::string distanceText(double km, DistanceUnits units) {
    const double value = distanceInUnits(km, units);
    return fixedDecimal(value, value < 100 ? 1 : 0) +
           (units == DistanceUnits::Miles ? " mi" : " km");
}

std::string speedText(double knots, DistanceUnits units) {
    const double kmh = knots * kKmPerNauticalMile;
    const bool miles = units == DistanceUnits::Miles;
    return fixedDecimal(miles ? kmh * kMilesPerKm : kmh, 0) + (miles ? " mph" : " km/h");
}

std::string positionText(const LatLon& position) {
    return readablePosition(position.lat, position.lon);
}

// A column whose optional value is unset shows an empty cell. The age is measured against `now`,
// and the comment goes through commentInUnits for the chosen units.
std::string stationCellText(const StationRow& row, StationColumn column, long long now,
                            DistanceUnits units) {
    switch (column) {
    case StationColumn::Callsign:
        return row.callsign;
    case StationColumn::Symbol:
        return row.symbolWords;
    case StationColumn::LastHeard:
        return heardAgoText(row.heardAt, now);
    case StationColumn::HeardVia:
        return row.heardVia;
    case StationColumn::Distance:
        return row.distanceKm ? distanceText(*row.distanceKm, units) : std::string();
    case StationColumn::Bearing:
        return row.bearingDegrees ? degreesText(*row.bearingDegrees) : std::string();
    case StationColumn::Position:
        return row.position ? positionText(*row.position) : std::string();
    case StationColumn::Speed:
        return row.motion.speedKnots ? speedText(*row.motion.speedKnots, units) : std::string();
    case StationColumn::Course:
        return row.motion.courseDegrees ? degreesText(*row.motion.courseDegrees) : std::string();
    case StationColumn::Text:
        return commentInUnits(row.text, units);
    case StationColumn::Frames:
        return std::to_string(row.frames);
    }
    return {};
}

// Ties fall back to callsign and then slot, so two distinct slots never compare equal and the
// sorted order is fully determined.
bool stationRowLess(const StationRow& a, const StationRow& b, StationColumn column,
                    bool descending) {
    const bool aHas = hasValue(a, column);
    const bool bHas = hasValue(b, column);
    // When only one row has a value: going up, the row with it comes first. With descending, the
    // valueless row is reported as the lesser, so the reversed order still puts it last.
    if (aHas != bHas) {
        return descending ? bHas : aHas;
    }
    // Two rows without a value skip the column and go straight to callsign order.
    if (const int order = aHas ? compareColumn(a, b, column) : 0; order != 0) {
        return order < 0;
    }
    if (const int order = compareText(a.callsign, b.callsign); order != 0) {
        return order < 0;
    }
    return a.slot < b.slot;
}

// The filter is trimmed first, so a filter of only blanks matches every row.
bool stationRowMatches(const StationRow& row, std::string_view filter) {
    const std::string_view wanted = trimBlanks(filter);
    return wanted.empty() || containsNoCase(row.callsign, wanted) ||
           containsNoCase(row.symbolWords, wanted) || containsNoCase(row.heardVia, wanted) ||
           containsNoCase(row.text, wanted);
}

} // namespace velmora
