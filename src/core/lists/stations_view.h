// What the Stations window remembers of itself: the column it is sorted by, which way, and the
// width of each column but the last (which takes the rest), as one settings value
// ("2 up 84 120 130 ...").
#pragma once

#include "core/lists/station_rows.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr int kMinStationColumnWidth = 8;
inline constexpr int kMaxStationColumnWidth = 4000;

struct StationsView {
    StationColumn sortColumn = StationColumn::LastHeard;
    bool descending = false;
    std::vector<int> widths{}; // pixels, kStationColumns - 1 of them

    bool operator==(const StationsView&) const = default;
};

[[nodiscard]] std::string stationsViewText(const StationsView& view);
// Nothing for a text that is not a column number, "up" or "down", and a width for each column
// but the last, each from kMinStationColumnWidth to kMaxStationColumnWidth.
[[nodiscard]] std::optional<StationsView> parseStationsView(std::string_view text);

} // namespace velmora
