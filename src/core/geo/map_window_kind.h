// The four map windows by their ids: captions, the configuration key of the remembered map and
// the setting that holds it.
#pragma once

#include "core/app/settings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct MapWindowKind {
    std::string_view id;            // "WAYPOINT", "MONITOR1", ...
    std::string_view formName;      // "Form2", "Form8", ...
    std::string_view emptyCaption;  // before a map is loaded
    std::string_view captionPrefix; // followed by the map's title after loading
    std::string_view configKey;     // "LAST_WAYPOINT_MAP=", ...
    std::string Settings::*rememberedMap;
    std::string_view viewKey; // "WAYPOINT_VIEW=", ...
    std::string Settings::*rememberedView;
};

inline constexpr std::string_view kWayPointWindow = "WAYPOINT";
inline constexpr std::string_view kMonitor1Window = "MONITOR1";
inline constexpr std::string_view kMonitor2Window = "MONITOR2";
inline constexpr std::string_view kMonitor3Window = "MONITOR3";

inline const std::array<MapWindowKind, 4> kMapWindowKinds{{
    {kWayPointWindow, "Form2", "WayPoint", "WayPoint - ",
     "LAST_WAYPOINT_MAP=", &Settings::lastWayPointMap, "WAYPOINT_VIEW=", &Settings::wayPointView},
    {kMonitor1Window, "Form8", "Monitor1", "Monitor1 - ",
     "LAST_MONITOR1_MAP=", &Settings::lastMonitor1Map, "MONITOR1_VIEW=", &Settings::monitor1View},
    {kMonitor2Window, "Form9", "MONITOR2", "Monitor2 - ",
     "LAST_MONITOR2_MAP=", &Settings::lastMonitor2Map, "MONITOR2_VIEW=", &Settings::monitor2View},
    {kMonitor3Window, "Form10", "MONITOR3", "Monitor3 - ",
     "LAST_MONITOR3_MAP=", &Settings::lastMonitor3Map, "MONITOR3_VIEW=", &Settings::monitor3View},
}};

// The window an id names (exact case); nullopt for any other text.
inline std::optional<MapWindowKind> mapWindowKind(std::string_view id) {
    for (const MapWindowKind& kind : kMapWindowKinds) {
        if (kind.id == id) {
            return kind;
        }
    }
    return std::nullopt;
}

} // namespace velmora
