// The details of a station clicked on a map or chosen in the Stations window.
#include "core/lists/station_details.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The position reads as degrees and minutes; the own place has no bearing from itself.
TEST(MapStationDetails, ThePositionReadsAsDegreesAndMinutes) {
    StationRecord station{"G4ABC-9", "5116.81N", "00021.59W", "", "Heard Direct", "Caf\xe9"};
    station.facts.detailLines = {"Altitude 120 ft (37 m)"};
    const struct {
        const char* ownLat;
        const char* ownLon;
        const char* distance;
    } cases[] = {
        {"51.28017", "-0.35983", "\rDistance:  0.0 km"},
        {"51.28017", "-0.5", "\rDistance:  9.8 km, bearing 90 degrees"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        Settings settings;
        settings.myLat = c.ownLat;
        settings.myLon = c.ownLon;
        EXPECT_EQ(mapStationDetailsText(station, 1000, 1045, settings),
                  std::string("\rCallsign:  G4ABC-9"
                              "\rPosition:  51\u00b016.81\u2032N 0\u00b021.59\u2032W"
                              "\rPath:      Heard Direct\rStatus:    \rComment:   Caf\u00e9"
                              "\rHeard:     45 s ago") +
                      c.distance + "\rAltitude 120 ft (37 m)")
            << c.ownLon;
    }
    // A station without a position shows the texts as heard.
    station.Lat = "";
    EXPECT_NE(
        mapStationDetailsText(station, 0, 0, {}).find("\rLatitude:  \rLongitude: 00021.59W\r"),
        std::string::npos);
}

} // namespace
} // namespace velmora
