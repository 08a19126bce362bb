// The station's own position beacon: its text from the settings, and when it goes out.
#include "core/route/position_beacon.h"

#include "core/app/ascii_text.h"
#include "core/geo/coordinates.h"

#include <algorithm>

namespace velmora {

std::optional<std::string> positionBeaconText(const Settings& settings) {
    // Either coordinate failing its range check means no beacon at all.
    const auto lat = parseDecimalDegrees(settings.myLat, 90);
    const auto lon = parseDecimalDegrees(settings.myLon, 180);
    if (!lat || !lon) {
        return std::nullopt;
    }
    const std::string symbol = settings.mySymbol.size() == 2 ? settings.mySymbol : kDefaultMySymbol;
    const std::string_view phg = trimBlanks(settings.myPhg);
    const std::string extension = phg.empty() ? std::string() : "PHG" + std::string(phg);
    // The table character goes between latitude and longitude and the symbol code after the
    // longitude. A blank-only MY_PHG adds no extension.
    return '=' + convertDecimaltoLatORLon(*lat, true, false) + symbol[0] +
           convertDecimaltoLatORLon(*lon, false, false) + symbol[1] + extension +
           settings.myComment;
}

void PositionBeaconSchedule::linkUp(long long now) {
    linkUp_ = true;
    // Every time the link comes up, the schedule restarts, whatever beacon was pending before.
    next_ = now + kFirstBeaconSeconds;
}

void PositionBeaconSchedule::linkDown() {
    linkUp_ = false;
}

void PositionBeaconSchedule::playbackStarted() {
    playing_ = true;
}

void PositionBeaconSchedule::playbackStopped(long long now) {
    playing_ = false;
    // A beacon already planned for later keeps its time; one that came due during playback is
    // pushed to 30 s from now.
    next_ = std::max(next_, now + kFirstBeaconSeconds);
}

bool PositionBeaconSchedule::due(long long now, unsigned minutes) {
    if (!linkUp_ || playing_ || minutes == 0 || now < next_) {
        return false;
    }
    // The next beacon counts from this call, not from the old due time: with `minutes` 10 at `now`
    // 100, the next is at 700.
    next_ = now + static_cast<long long>(minutes) * 60;
    return true;
}

} // namespace velmora
