// The .WAY route file: one line per waypoint, written and read back.
#pragma once

#include "core/app/result.h"
#include "core/route/waypoint.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr const char* kWayFileExtension = ".WAY";
inline constexpr const char* kWayFileLoadProblem =
    "There was a problem in loading this waypoint file, try recreating the file";

// Both layouts read back alike: values separated by their own blanks only, or the first
// three values each padded so that the next one starts at a column 1 + 14k.
enum class WayLineLayout { Compact, PrintZones };

// A number as the file holds it: a blank in place of the sign when it is not negative, 15
// significant digits, no leading zero before the point, exponent form only for very small or
// large magnitudes, and a trailing blank (" 51.4817512 ", "-.1234567 ", " 1E-05 ").
std::string formatWayNumber(double value);

// One line of the file, ending in CR LF.
std::string formatWayLine(const WayPointRecord& waypoint, WayLineLayout layout);

// The whole file for the entries in use.
std::string formatWayFile(const Route& route, WayLineLayout layout);

struct WayFileParse : Result {
    // The complete lines read, also when reading failed later on. latText and lonText stay
    // empty.
    Route route;
};

// Reads a file's bytes. Fails (with kWayFileLoadProblem) when a line lacks a value or holds a text
// where a number belongs, when a time does not fit 16 bits, when a 102nd line follows, or when
// there is no line at all. Lines may end in CR LF, LF or CR; blank lines at the very end are
// ignored.
[[nodiscard]] WayFileParse parseWayFile(std::string_view bytes);

// Reads the file at `path`; fails too when it cannot be opened.
[[nodiscard]] WayFileParse readWayFile(const std::filesystem::path& path);

// The names of the ordinary files in `directory` ending in ".WAY" in any case, in the order
// of a sorted list (letter case ignored): A.way, b.WAY, c.WAY.
std::vector<std::string> listWayPointFiles(const std::filesystem::path& directory);

// "from A to B using N waypoints" for a route of N + 1 entries; nullopt for an empty route.
std::optional<std::string> routeSummary(const Route& route);

} // namespace velmora
