// The texts that playback puts on the air: the $GPGGA position sentence and the status text.
#pragma once

#include "core/app/clock.h"

#include <cstdint>
#include <string>

namespace velmora {

// "$GPGGA,hhmmdd,<Lat with a third decimal 0>,N,<Lon>,W" from APRS-form texts ("5129.90N",
// "00007.41W"). The six-digit field holds hour, minute and day of the month, which stations
// running this program expect; there is no checksum and no line end.
std::string convertLatANDLontoGPGGA(const std::string& Lat, const std::string& Lon,
                                    const LocalDateTime& now);

// ">ddhhmm comment", as in ">111705 Tracking Without a GPS".
std::string playbackStatusText(const LocalDateTime& now, const std::string& beaconComment);

// The beacon interval setting in whole minutes: its leading whole number ("2.5" gives 2,
// " 3" gives 3), 0 when it does not begin with one; held to the 16-bit range.
std::int16_t beaconIntervalMinutes(const std::string& beaconInterval);

} // namespace velmora
