// The engine's answer to the ports request ("G") in words for the status line.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// At most this many ports are named; the rest are counted.
inline constexpr int kAgwPortsNamed = 8;
// A port's description is cut at this many characters.
inline constexpr std::size_t kAgwPortDescriptionLimit = 40;

// "N;Port1 first soundcard mono;Port2 INVALID CHANNEL;..." as "AGW System radio port 1: first
// soundcard mono", or "AGW System radio ports 1: ..., 3: ..." for several. Ports the engine calls
// invalid, and entries that are not "PortN description", are left out; the description keeps
// printable ASCII alone. "AGW System reports no radio port" when none is left.
[[nodiscard]] std::string agwPortsText(std::string_view data);

} // namespace velmora
