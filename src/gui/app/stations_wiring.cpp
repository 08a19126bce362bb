// The Stations window's services, taken from the main window.
#include "gui/app/stations_wiring.h"

#include "core/app/config_file.h"
#include "core/station/station_context.h"
#include "gui/app/main_window.h"
#include "gui/maps/map_windows.h"

namespace velmora {

StationsWindowServices stationsWindowServices(MDIForm1& main, const Clock& clock) {
    StationContext& station = main.station();
    return {
        station.stations(),
        station.settings(),
        clock,
        [&main](const std::string& callsign) { main.showMapStationDetails(callsign); },
        [&main](const std::string& callsign) {
            if (const QString note = main.mapWindows().showStationOnMap(callsign);
                !note.isEmpty()) {
                main.showStatusNote(note);
            }
        },
        [&main, &station](DistanceUnits units) {
            station.settings().distanceUnits = units;
            std::string value = distanceUnitsText(units);
            main.rememberQuietly(kDistanceUnitsKey, value);
        },
        [&main, &station](const std::string& view) {
            station.settings().stationsView = view;
            std::string value = view;
            main.rememberQuietly(kStationsViewKey, value);
        },
    };
}

} // namespace velmora
