// The station's own position beacon: its text from the settings, and when it goes out.
#include "core/route/position_beacon.h"

#include "core/geo/coordinates.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velmora {

namespace {

// Decimal degrees from `-limit` to `limit`, blanks around them allowed.
std::optional<double> readDegrees(const std::string& text, double limit) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const auto last = text.find_last_not_of(" \t") + 1;
    double value = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last;
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end || !std::isfinite(value) || std::fabs(value) > limit) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::string> positionBeaconText(const Settings& settings) {
    const auto lat = readDegrees(settings.myLat, 90);
    const auto lon = readDegrees(settings.myLon, 180);
    if (!lat || !lon) {
        return std::nullopt;
    }
    const std::string symbol = settings.mySymbol.size() == 2 ? settings.mySymbol : kDefaultMySymbol;
    return '=' + convertDecimaltoLatORLon(*lat, true, false) + symbol[0] +
           convertDecimaltoLatORLon(*lon, false, false) + symbol[1] + settings.beaconComment;
}

void PositionBeaconSchedule::linkUp(long long now) {
    linkUp_ = true;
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
    next_ = std::max(next_, now + kFirstBeaconSeconds);
}

bool PositionBeaconSchedule::due(long long now, unsigned minutes) {
    if (!linkUp_ || playing_ || minutes == 0 || now < next_) {
        return false;
    }
    next_ = now + static_cast<long long>(minutes) * 60;
    return true;
}

} // namespace velmora
