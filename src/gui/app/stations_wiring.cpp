// The Stations window's services, taken from the station session and the other windows.
#include "gui/app/stations_wiring.h"

#include "core/app/config_file.h"
#include "core/station/station_context.h"
#include "gui/app/station_session.h"
#include "gui/app/window_groups.h"
#include "gui/maps/map_windows.h"

namespace velmora {

// The lambdas hold session, windows and station by reference, so those must outlive the returned
// services.
StationsWindowServices stationsWindowServices(StationSession& session, WindowGroups& windows) {
    StationContext& station = session.station();
    return {
        station.stations(),
        station.settings(),
        session.clock(),
        [&windows](const std::string& callsign) { windows.showStationDetails(callsign); },
        [&session, &windows](const std::string& callsign) {
            // An empty note means the map showed the station; any other note is sent out through
            // the session's note signal.
            if (const QString note = windows.mapWindows().showStationOnMap(callsign);
                !note.isEmpty()) {
                emit session.note(note);
            }
        },
        [&session, &station](DistanceUnits units) {
            // The setting changes in memory first, so it takes effect at once, and only then is
            // its text passed to rememberQuietly under the units key.
            station.settings().distanceUnits = units;
            std::string value = distanceUnitsText(units);
            session.rememberQuietly(kDistanceUnitsKey, value);
        },
        [&session, &station](const std::string& view) {
            // Same order for the view: the in-memory setting first, then a copy stored under the
            // view key.
            station.settings().stationsView = view;
            std::string value = view;
            session.rememberQuietly(kStationsViewKey, value);
        },
    };
}

} // namespace velmora
