// The via block of a "V" frame: the digipeater calls the engine sends an unproto frame through.
#pragma once

#include <optional>
#include <string>

namespace velmora {

// Turns a comma-separated list of calls into one count byte followed by each call filled up
// with zero bytes to 10. Calls are taken as they stand, blanks included; an empty element
// gives ten zero bytes. Nothing when a call is over 10 characters or there are more than 255.
std::optional<std::string> buildViaList(const std::string& list);

} // namespace velmora
