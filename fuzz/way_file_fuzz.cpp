// Fuzzes the .WAY reader, and checks that what it reads is written and read back the same.
#include "core/route/route_listing.h"
#include "core/route/way_file.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace {

// Equal as the file writes them, to 15 significant digits. Below the normal range a double
// holds fewer digits than that, so there only the value read must come back as a number.
bool sameNumber(double a, double b) {
    if (std::fabs(a) < std::numeric_limits<double>::min()) {
        return std::isfinite(b);
    }
    return velmora::formatWayNumber(a) == velmora::formatWayNumber(b);
}

bool sameRoute(const velmora::Route& a, const velmora::Route& b) {
    if (a.count != b.count) {
        return false;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(a.count); ++i) {
        const auto& x = a.entries[i];
        const auto& y = b.entries[i];
        if (!sameNumber(x.decimalLat, y.decimalLat) || !sameNumber(x.decimalLon, y.decimalLon) ||
            x.timeFromLast != y.timeFromLast || x.destinationName != y.destinationName) {
            return false;
        }
    }
    return true;
}

// A name that survives writing and reading: no comma, line end, leading quote or blank at
// either end.
bool namesRoundTrip(const velmora::Route& route) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(route.count); ++i) {
        const std::string& name = route.entries[i].destinationName;
        if (name.find_first_of(",\r\n") != std::string::npos ||
            (!name.empty() && (name.front() == '"' || name.front() == ' ' || name.front() == '\t' ||
                               name.back() == ' ' || name.back() == '\t'))) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const velmora::WayFileParse parsed = velmora::parseWayFile(bytes);
    velmora::routeSummary(parsed.route);
    velmora::buildRouteListing(parsed.route, {2026, 12, 31, 23, 59, 0});
    if (parsed.ok && namesRoundTrip(parsed.route)) {
        const auto again = velmora::parseWayFile(
            velmora::formatWayFile(parsed.route, velmora::WayLineLayout::PrintZones));
        if (!again.ok || !sameRoute(parsed.route, again.route)) {
            std::abort();
        }
    }
    return 0;
}
