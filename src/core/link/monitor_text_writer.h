// Monitor texts as Direwolf's AGW interface writes them for a UI frame it heard or sent.
#pragma once

#include "core/link/ax25_frame.h"

#include <string>
#include <string_view>

namespace velmora {

// Where a frame was heard: its AGW port, 0 for the first, which the text numbers from 1.
struct MonitorOrigin {
    unsigned port = 0;
    std::string_view timeOfDay; // "hh:mm:ss"
};

// " 1:Fm SRC To DEST Via PATH <UI pid=F0 Len=N PF=0 >[hh:mm:ss]\r" + info + "\r", from its
// parts taken as bytes: " Via PATH" only when the path is not empty.
void buildMonitorText(std::string_view source, std::string_view destination, std::string_view path,
                      std::string_view info, MonitorOrigin origin, std::string& monitor);

// A raw UI frame as Direwolf's monitor text (its path without marks, see shownPath).
void ax25ToMonitorText(const Ax25Frame& frame, MonitorOrigin origin, std::string& monitor);

} // namespace velmora
