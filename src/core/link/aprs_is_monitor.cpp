// APRS-IS packet lines as monitor frames.
#include "core/link/aprs_is_monitor.h"

#include "core/link/monitor_text_writer.h"

namespace velmora {

std::optional<AgwFrame> internetMonitorFrame(std::string_view line, std::string_view timeOfDay) {
    const std::size_t colon = line.find(':');
    const std::size_t arrow = line.find('>');
    // The first ':' ends the header, so colons inside info are kept. Example:
    // "AB1CD>APRS,WIDE1-1:>hi:x" gives source AB1CD, destination APRS, path WIDE1-1 and info
    // ">hi:x".
    if (colon == std::string_view::npos || arrow == std::string_view::npos || arrow == 0 ||
        arrow > colon) {
        return std::nullopt;
    }
    const std::string_view source = line.substr(0, arrow);
    const std::string_view addresses = line.substr(arrow + 1, colon - arrow - 1);
    const std::size_t comma = addresses.find(',');
    const std::string_view destination = addresses.substr(0, comma);
    const std::string_view path =
        comma == std::string_view::npos ? std::string_view{} : addresses.substr(comma + 1);
    // A space anywhere before the colon rejects the line.
    if (destination.empty() || line.substr(0, colon).find(' ') != std::string_view::npos) {
        return std::nullopt;
    }
    AgwFrame frame;
    // A "U" frame with PID 0xF0, the same PID that writeAx25UiFrame puts in the UI frames it
    // builds.
    frame.kind = 'U';
    frame.pid = 0xF0;
    frame.callFrom = source;
    frame.callTo = destination;
    buildMonitorText(source, destination, path, line.substr(colon + 1), {0, timeOfDay}, frame.data);
    return frame;
}

} // namespace velmora
