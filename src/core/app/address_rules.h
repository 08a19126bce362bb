// What a station's callsign, a digipeater path and an engine's network address may look like.
#pragma once

#include <cstddef>
#include <string_view>

namespace velmora {

// 1 to 6 ASCII letters and digits, optionally "-" and an SSID from 0 to 15 without a leading
// zero; either case (the settings store it upper-cased).
[[nodiscard]] bool isStationCallsign(std::string_view call);

// A digipeater path as the settings keep it: the destination, then up to kMaxPathDigipeaters
// digipeaters, separated by commas, each a station callsign ("APZVLM,WIDE1-1,WIDE2-1").
inline constexpr std::size_t kMaxPathDigipeaters = 8;
[[nodiscard]] bool isUnprotoPath(std::string_view path);

// A dotted IPv4 address, an IPv6 address, or a host name of letters, digits and hyphens in
// dot-separated labels.
[[nodiscard]] bool isNetworkAddress(std::string_view address);

} // namespace velmora
