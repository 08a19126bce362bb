// Monitor texts as Direwolf's AGW interface writes them for a UI frame it heard or sent.
#include "core/link/monitor_text_writer.h"

#include <charconv>

namespace velmora {

namespace {

void appendNumber(std::string& out, std::size_t value) {
    char digits[24];
    // 24 characters hold the decimal digits of any 64-bit size_t, which has at most 20.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

} // namespace

void buildMonitorText(std::string_view source, std::string_view destination, std::string_view path,
                      std::string_view info, MonitorOrigin origin, std::string& monitor) {
    // Ports are shown from 1: port 0 gives " 1", and port 11 gives "12" with no padding.
    const std::size_t shownPort = std::size_t{origin.port} + 1;
    monitor.assign(shownPort < 10 ? " " : ""); // right-aligned in two columns
    appendNumber(monitor, shownPort);
    monitor.append(":Fm ");
    monitor.append(source);
    monitor.append(" To ");
    monitor.append(destination);
    if (!path.empty()) {
        monitor.append(" Via ");
        monitor.append(path);
    }
    // The PID and PF shown are fixed text, whatever the frame's own PID.
    monitor.append(" <UI pid=F0 Len=");
    // Len counts the information field in bytes.
    appendNumber(monitor, info.size());
    monitor.append(" PF=0 >[");
    monitor.append(origin.timeOfDay);
    monitor.append("]\r");
    monitor.append(info);
    monitor.push_back('\r');
}

void ax25ToMonitorText(const Ax25Frame& frame, MonitorOrigin origin, std::string& monitor) {
    // The path comes from shownPath(), so the text carries no "*" marks; the raw "K" frame is what
    // keeps the heard path.
    buildMonitorText(frame.source.call, frame.destination.call, shownPath(frame), frame.info,
                     origin, monitor);
}

} // namespace velmora
