// Whether the desktop session's message bus answers at all, asked before anything waits on it.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The local sockets a bus address names ("unix:path=/run/user/1000/bus;unix:abstract=/tmp/x"),
// in its order; an abstract name starts with a NUL byte. Other kinds of address, and a path that
// holds a NUL byte (no file has one), are left out.
[[nodiscard]] std::vector<std::string> busSockets(std::string_view address);

// Whether a bus at one of those sockets answers the opening of a login within `deadline`; a
// socket that refuses or is missing counts as no answer. True for an address without local
// sockets: there is nothing here to ask.
[[nodiscard]] bool busAnswers(std::string_view address, std::chrono::milliseconds deadline);

// The address that makes every wait on the session bus end at once: no bus at all.
inline constexpr const char* kNoBusAddress = "disabled:";

} // namespace velmora
