// AX.25 UI frames as an engine hands them out raw ("K" frames) and the calls it accepts to send.
#pragma once

#include "core/link/ax25_frame.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A call the engine sends with: 1 to 6 upper-case letters or digits, optionally "-" and an SSID
// from 0 to 15.
bool isTransmittableCall(std::string_view call);

// The AX.25 bytes of a TNC2 packet, without flags and FCS: destination, source and digipeater
// addresses (a digipeater up to the last one marked "*" has its has-been-repeated bit set),
// control 0x03, PID 0xF0 and the information field ("<0xNN>" written as the byte). Nothing
// when the packet is not "SRC>DEST,PATH:info" or an address does not fit 6 characters and an
// SSID from 0 to 15.
std::optional<std::string> ax25FromTnc2(std::string_view tnc2);

} // namespace velmora
