// The rows of the Stations window: each heard station with what is worked out from it (how it was
// heard, its distance and bearing from the own position, its place), their texts, their order
// when sorted by a column and whether a filter text matches them.
#pragma once

#include "core/app/settings.h"
#include "core/geo/locator.h"
#include "core/station/station_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct StationRow {
    std::uint16_t slot = 0;
    std::string callsign;      // air bytes, blanks around removed
    std::string symbolWords{}; // "car"; empty when unknown
    long long heardAt = 0;     // seconds of the local clock; 0: not known
    std::string heardVia{};    // "direct", the digipeaters, or "internet"
    std::optional<LatLon> position{};
    std::optional<double> distanceKm{};
    std::optional<int> bearingDegrees{};
    Motion motion{};
    std::string text{}; // the comment as shown (commentText), else the status (air bytes)
    std::uint32_t frames = 0;

    bool operator==(const StationRow&) const = default;
};

enum class StationColumn {
    Callsign,
    Symbol,
    LastHeard,
    HeardVia,
    Frames,
    Distance,
    Bearing,
    Position,
    Speed,
    Course,
    Text,
};
inline constexpr int kStationColumns = 11;

// The own position of the settings, when both of its texts are set and valid.
[[nodiscard]] std::optional<LatLon> ownPosition(const Settings& settings);

// "direct", "internet", or the heard path's digipeaters without their "*" ("N0DIG-3"); empty for
// an empty path.
[[nodiscard]] std::string heardViaWords(const std::string& path);

// The row of the station in `slot`, measured from `own` when there is one.
[[nodiscard]] StationRow stationRow(const StationTable& stations, std::uint16_t slot,
                                    const std::optional<LatLon>& own);
// Every used slot's row, in slot order.
[[nodiscard]] std::vector<StationRow> stationRows(const StationTable& stations,
                                                  const std::optional<LatLon>& own);

// A cell as the window shows it (UTF-8, air bytes passed on as they are); `now` is for the age.
[[nodiscard]] std::string stationCellText(const StationRow& row, StationColumn column,
                                          long long now, DistanceUnits units);
// The bearing of a place `km` away, in whole degrees (0 to 359); none for a place too near for a
// direction to mean anything (the own station's report of the own place).
inline constexpr double kLeastDistanceWithBearingKm = 0.05;
[[nodiscard]] std::optional<int> bearingFrom(double km, double bearing);
[[nodiscard]] double distanceInUnits(double km, DistanceUnits units);
[[nodiscard]] std::string distanceText(double km, DistanceUnits units);
[[nodiscard]] std::string speedText(double knots, DistanceUnits units);
// "51°30.12′N 0°07.45′W" (readablePosition).
[[nodiscard]] std::string positionText(const LatLon& position);

// Whether `a` goes before `b` in the column's order going up: numbers as numbers (last heard:
// the most recent first), texts without regard to case, equal values in callsign order. A row
// without a value goes after every row with one; for a `descending` sort, which reverses the
// order, it counts as the lowest, so that it still comes last.
[[nodiscard]] bool stationRowLess(const StationRow& a, const StationRow& b, StationColumn column,
                                  bool descending = false);

// True when `filter` (blanks around ignored) is empty or found, without regard to case, in the
// callsign, the symbol in words, how it was heard or the comment or status.
[[nodiscard]] bool stationRowMatches(const StationRow& row, std::string_view filter);

} // namespace velmora
