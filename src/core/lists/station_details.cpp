// The details of a station clicked on a map.
#include "core/lists/station_details.h"

#include "core/app/ascii_text.h"
#include "core/geo/coordinates.h"
#include "core/geo/decimal_text.h"
#include "core/geo/station_summary.h"
#include "core/lists/list_lines.h"
#include "core/lists/station_rows.h"
#include "core/route/distance.h"

#include <cmath>

namespace velmora {

namespace {

std::string distanceLine(const StationRecord& station, const Settings& settings) {
    const auto ownLat = parseDecimalDegrees(settings.myLat, 90);
    const auto ownLon = parseDecimalDegrees(settings.myLon, 180);
    const auto lat = readAprsDegrees(station.Lat, true);
    const auto lon = readAprsDegrees(station.Lon, false);
    if (!ownLat || !ownLon || !lat || !lon) {
        return {};
    }
    float bearing = 0;
    const float km = DoDistance(*ownLat, *ownLon, *lat, *lon, bearing);
    const bool miles = settings.distanceUnits == DistanceUnits::Miles;
    return "\rDistance:  " + fixedDecimal(distanceInUnits(km, settings.distanceUnits), 1) +
           (miles ? " mi" : " km") + ", bearing " + std::to_string(std::lround(bearing) % 360) +
           " degrees";
}

} // namespace

std::string mapStationDetailsText(const StationRecord& station, long long heardAt, long long now,
                                  const Settings& settings) {
    std::string text = stationDetailsText(station);
    if (const std::string ago = heardAgoText(heardAt, now); !ago.empty()) {
        text += "\rHeard:     " + ago;
    }
    return text + distanceLine(station, settings);
}

} // namespace velmora
