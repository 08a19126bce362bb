// How long a playback minute lasts. Normally a minute; the environment variable
// VELMORA_MINUTE_MS (milliseconds, a whole number from 1) shortens it for tests and
// demonstrations. Only the route window's playback timer follows it: the route list's arrival
// times and the map windows' plotting passes keep real time.
#pragma once

namespace velmora {

inline constexpr const char* kMinuteEnvironmentVariable = "VELMORA_MINUTE_MS";

// Milliseconds in a playback minute: VELMORA_MINUTE_MS when it holds a whole number of at
// least 1, else 60000.
int playbackMinuteMilliseconds();

} // namespace velmora
