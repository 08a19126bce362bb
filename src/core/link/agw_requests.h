// What the program sends to the AGW engine: the port it connects to, the requests after
// connecting and the unproto frames of SendAGW.
#pragma once

#include "core/app/settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

inline constexpr const char* kUnprotoDestination = "CQ";

// The destination of an unproto address "DEST,DIGI1,DIGI2" (or "DEST" alone): its first call,
// kUnprotoDestination when that is empty. Both engines send to it.
std::string unprotoDestination(const std::string& unprotoAddress);

// The engine's TCP port from the text of "AGW_WINSOCK_PORT=": a whole number from 1 to 65535,
// blanks around it allowed. Nothing for any other text, which then fails like a refused connection.
std::optional<std::uint16_t> agwTcpPort(const std::string& agwPort);

// The frames of kinds "R" (version), "G" (ports), "m" (monitoring on) and "k" (raw frames on,
// for the heard path), in that order, each a bare 36-byte header on the given port. Empty when
// the port is over 255.
std::vector<std::string> connectRequests(unsigned port);

// SendAGW's frame for strData: from the own callsign to CQ on the unproto port, as "V" through
// the digipeaters after the first "," of the unproto address, or as "M" when it has no ",".
// Nothing when the frame would break a limit of the format.
std::optional<std::string> unprotoFrame(const Settings& settings, const std::string& strData);

} // namespace velmora
