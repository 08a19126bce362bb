// Monitor texts as the engine reports a heard UI frame, and the frames that carry them.
#pragma once

#include "core/link/agw_frame.h"

#include <string>

namespace velmora::testing {

// " 1:Fm SOURCE To DESTINATION Via PATH <UI pid=F0 Len=N PF=0 >[20:51:59]\r" + info + "\r"
// (no " Via" part for an empty path).
inline std::string monitorText(const std::string& info, const std::string& path = "WIDE1-1,WIDE2-1",
                               const std::string& destination = "APRS",
                               const std::string& source = "AB1CD-9") {
    std::string text = " 1:Fm " + source + " To " + destination;
    if (!path.empty()) {
        text += " Via " + path;
    }
    return text + " <UI pid=F0 Len=" + std::to_string(info.size()) + " PF=0 >[20:51:59]\r" + info +
           "\r";
}

// The engine's frame of kind `kind` ("U" monitored, "T" sent) for a UI frame to APRS, its data
// ended by the zero byte the engine adds.
inline AgwFrame monitorFrame(const std::string& from, const std::string& path,
                             const std::string& info, char kind = 'U',
                             const std::string& destination = "APRS") {
    AgwFrame frame;
    frame.kind = kind;
    frame.data = monitorText(info, path, destination, from) + std::string(1, '\0');
    return frame;
}

// The engine's "U" frame for a TNC2 packet "SRC>DEST,PATH:info".
inline AgwFrame monitorFrameOfTnc2(const std::string& tnc2) {
    const auto colon = tnc2.find(':');
    const std::string address = tnc2.substr(0, colon);
    const std::string info = colon == std::string::npos ? "" : tnc2.substr(colon + 1);
    const auto gt = address.find('>');
    const auto comma = address.find(',');
    const std::string destination =
        address.substr(gt + 1, comma == std::string::npos ? comma : comma - gt - 1);
    const std::string path = comma == std::string::npos ? "" : address.substr(comma + 1);
    return monitorFrame(address.substr(0, gt), path, info, 'U', destination);
}

} // namespace velmora::testing
