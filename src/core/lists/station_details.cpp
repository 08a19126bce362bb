// The details of a station clicked on a map.
#include "core/lists/station_details.h"

#include "core/geo/coordinates.h"
#include "core/geo/decimal_text.h"
#include "core/geo/station_summary.h"
#include "core/lists/list_lines.h"
#include "core/lists/station_rows.h"
#include "core/route/distance.h"

namespace velmora {

namespace {

// Bytes heard on the air are Latin-1 characters.
std::string utf8OfLatin1(const std::string& bytes) {
    // Each byte from 0x80 up becomes two UTF-8 bytes and each lower byte stays as it is. For
    // example, 0xE9 gives 0xC3 (0xC0 | 0xE9 >> 6, which is 3) and then 0xA9 (0x80 | 0x29). The
    // result can be up to twice the input's length; the reserve covers the all-ASCII case.
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        // Without the cast to unsigned char, a byte above 0x7F would be negative where char is
        // signed, and both the comparison and the shifts below would go wrong.
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            text += byte;
        } else {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

// The readable position, or the texts as heard when they do not read as one.
std::string positionLines(const StationRecord& station) {
    // One readable "Position:" line is given only when both texts read as APRS degrees. Otherwise
    // both texts are shown as heard, converted from Latin-1.
    const auto lat = readAprsDegrees(station.Lat, true);
    const auto lon = readAprsDegrees(station.Lon, false);
    if (lat && lon) {
        return detailLine("Position:", readablePosition(*lat, *lon));
    }
    return utf8OfLatin1(detailLine("Latitude:", station.Lat) +
                        detailLine("Longitude:", station.Lon));
}

// Returns an empty text, adding nothing to the details, unless the settings' own latitude and
// longitude and the station's position all read.
std::string distanceLine(const StationRecord& station, const Settings& settings) {
    const auto ownLat = parseDecimalDegrees(settings.myLat, 90);
    const auto ownLon = parseDecimalDegrees(settings.myLon, 180);
    const auto lat = readAprsDegrees(station.Lat, true);
    const auto lon = readAprsDegrees(station.Lon, false);
    if (!ownLat || !ownLon || !lat || !lon) {
        return {};
    }
    float bearing = 0;
    // DoDistance returns kilometres and writes the bearing through its last argument.
    const float km = DoDistance(*ownLat, *ownLon, *lat, *lon, bearing);
    const bool miles = settings.distanceUnits == DistanceUnits::Miles;
    // The leading "\r" separates lines as in the rest of the details. The distance always has one
    // decimal here, unlike distanceText.
    std::string line =
        "\rDistance:  " + fixedDecimal(distanceInUnits(km, settings.distanceUnits), 1) +
        (miles ? " mi" : " km");
    // Gives no bearing for a station nearer than kLeastDistanceWithBearingKm.
    if (const auto degrees = bearingFrom(km, bearing)) {
        line += ", bearing " + std::to_string(*degrees) + " degrees";
    }
    return line;
}

} // namespace

// Callsign, position and the other Stations Heard details come first. "Heard:" is added only when
// heardAgoText gives a text, and the report's detail lines are appended without Latin-1
// conversion.
std::string mapStationDetailsText(const StationRecord& station, long long heardAt, long long now,
                                  const Settings& settings) {
    std::string text = utf8OfLatin1(detailLine("Callsign:", station.callsign)) +
                       positionLines(station) + utf8OfLatin1(stationDetailsAfterPosition(station));
    if (const std::string ago = heardAgoText(heardAt, now); !ago.empty()) {
        text += "\rHeard:     " + ago;
    }
    text += distanceLine(station, settings);
    for (const std::string& line : station.facts.detailLines) {
        text += "\r" + line;
    }
    return text;
}

} // namespace velmora
