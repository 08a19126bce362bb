// The station's own position beacon: its text from the settings, and when it goes out.
#pragma once

#include "core/app/settings.h"

#include <optional>
#include <string>

namespace velmora {

// "=DDMM.mmN/DDDMM.mmW-PHGphgdcomment": the position of MY_LAT= and MY_LON= (minutes cut to two
// decimals, as playback writes them), the symbol table and code of MY_SYMBOL= (the house "/-"
// when it is not two characters), the PHG extension of MY_PHG= when it is set, and the comment
// of MY_COMMENT= (never the route playback's). Nothing when either degree value is
// empty, not a number, or outside -90..90 (latitude) or -180..180 (longitude).
[[nodiscard]] std::optional<std::string> positionBeaconText(const Settings& settings);

// When the position beacon is due, on seconds of a steady clock the caller passes in: the first
// kFirstBeaconSeconds after the link comes up, then every `minutes`; none while the link is
// down, while a route plays (which beacons the route's places instead) or while `minutes` is 0.
// A beacon that falls due during playback goes kFirstBeaconSeconds after playback ends.
class PositionBeaconSchedule {
public:
    static constexpr long long kFirstBeaconSeconds = 30;

    void linkUp(long long now);
    void linkDown();
    void playbackStarted();
    void playbackStopped(long long now);

    // True when a beacon is to go now; the next one is then `minutes` on.
    [[nodiscard]] bool due(long long now, unsigned minutes);

private:
    bool linkUp_ = false;
    bool playing_ = false;
    long long next_ = 0;
};

} // namespace velmora
