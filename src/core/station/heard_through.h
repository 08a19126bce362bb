// How a frame reached the station: on air through the engine, or from an APRS-IS server.
#pragma once

namespace velmora {

enum class HeardThrough { Radio, Internet };

} // namespace velmora
