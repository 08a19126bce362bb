// A packet line from APRS-IS as the monitor frame an engine reports for a packet it heard, so
// that both reach the reception path alike.
#pragma once

#include "core/link/agw_frame.h"

#include <optional>
#include <string_view>

namespace velmora {

// "SRC>DEST,PATH:info" becomes a "U" frame whose data is the monitor text of that packet, heard
// at `timeOfDay` ("hh:mm:ss"), with the information field's bytes as they came. Nothing for a
// line without a source, a destination or a ":" after them.
[[nodiscard]] std::optional<AgwFrame> internetMonitorFrame(std::string_view line,
                                                           std::string_view timeOfDay);

} // namespace velmora
