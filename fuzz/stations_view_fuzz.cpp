// Any bytes as the Stations window's remembered view: a view read back is in range and is
// written as a text that reads back to it.
#include "core/lists/stations_view.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto view = parseStationsView(text);
    if (!view) {
        return 0;
    }
    const int column = static_cast<int>(view->sortColumn);
    if (column < 0 || column >= kStationColumns ||
        view->widths.size() != static_cast<std::size_t>(kStationColumns - 1)) {
        std::abort();
    }
    for (const int width : view->widths) {
        if (width < kMinStationColumnWidth || width > kMaxStationColumnWidth) {
            std::abort();
        }
    }
    if (parseStationsView(stationsViewText(*view)) != view) {
        std::abort();
    }
    return 0;
}
