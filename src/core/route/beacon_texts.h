// The texts that playback puts on the air: the $GPGGA position sentence and the status text.
#pragma once

#include "core/app/clock.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// A complete GGA sentence from APRS-form texts ("5129.90N", "00007.41W") and the UTC time:
// "$GPGGA,hhmmss,<Lat with a third decimal 0>,N,<Lon>,W,1,08,1.0,0.0,M,0.0,M,,*hh". The fix
// quality is 1 (a GPS fix), the one every receiver that reads the field takes as a position;
// satellites, HDOP, altitude and geoid separation are plain plausible values. No line end.
std::string convertLatANDLontoGPGGA(const std::string& Lat, const std::string& Lon,
                                    const LocalDateTime& utc);

// The two upper-case hex digits of an NMEA checksum: the XOR of the bytes of `body`, which is
// the sentence between "$" and "*".
std::string nmeaChecksum(std::string_view body);

// ">ddhhmm comment", as in ">111705 Tracking Without a GPS".
std::string playbackStatusText(const LocalDateTime& now, const std::string& beaconComment);

// The beacon interval setting in whole minutes: its leading whole number ("2.5" gives 2,
// " 3" gives 3), 0 when it does not begin with one; held to the 16-bit range.
std::int16_t beaconIntervalMinutes(const std::string& beaconInterval);

} // namespace velmora
