// Saving the route window's route under a name the user gives.
#pragma once

#include "core/app/prompt.h"
#include "core/app/result.h"
#include "core/route/way_file.h"
#include "core/route/waypoint.h"

#include <filesystem>
#include <string>

namespace velmora {

inline constexpr const char* kSaveWayPointsPrompt = "Save this waypoint as";
inline constexpr const char* kSaveWayPointsDefault = "unknown";
inline constexpr const char* kRouteNameRefused =
    "This name can not be used for a waypoint file, please choose another";
inline constexpr const char* kRouteSaveProblem = "There was a problem in saving this waypoint file";

// A name stays inside the route directory: not empty, no path separator, not "." or "..".
bool isUsableRouteName(const std::string& name);

// Creates or replaces the file and writes the entries in use; when it cannot, the error names
// the file and the system's reason ("/home/me/WayPoints/trip.WAY: Permission denied").
Result writeWayFile(const std::filesystem::path& path, const Route& route, WayLineLayout layout);

// What came of "Save WayPoints": only `Saved` closes the route window.
enum class SaveOutcome { Saved, Cancelled, Refused, Failed };

// Asks for the name, then writes routeDirectory/name.WAY. A refused name or a failed write is
// reported to the user and leaves the window open; a failed write's message has the file and the
// reason on a second line under kRouteSaveProblem.
SaveOutcome saveWayPoints(Prompt& prompt, const std::filesystem::path& routeDirectory,
                          const Route& route, WayLineLayout layout = WayLineLayout::Compact);

} // namespace velmora
