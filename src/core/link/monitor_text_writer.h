// Monitor texts as Direwolf's AGW interface writes them for a UI frame it heard or sent.
#pragma once

#include "core/link/ax25_frame.h"

#include <string>
#include <string_view>

namespace velmora {

// " 1:Fm SRC To DEST Via PATH <UI pid=F0 Len=N PF=0 >[hh:mm:ss]\r" + info + "\r", from its
// parts taken as bytes: " Via PATH" only when the path is not empty. `timeOfDay` is "hh:mm:ss".
void buildMonitorText(std::string_view source, std::string_view destination, std::string_view path,
                      std::string_view info, std::string_view timeOfDay, std::string& monitor);

// A raw UI frame as Direwolf's monitor text (its path without marks, see shownPath).
void ax25ToMonitorText(const Ax25Frame& frame, std::string_view timeOfDay, std::string& monitor);

} // namespace velmora
