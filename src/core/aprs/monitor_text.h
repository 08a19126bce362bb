// Monitor texts as an AGW engine delivers them, built from TNC2 lines or read from escaped lines.
#pragma once

#include "core/app/result.h"
#include "core/link/ax25_frame.h"
#include "core/link/monitor_text_writer.h"

#include <string>
#include <string_view>

namespace velmora {

// "SRC>DEST,PATH:info" (with <0xNN> for any byte) becomes
// " 1:Fm SRC To DEST Via PATH <UI pid=F0 Len=N PF=0 >[hh:mm:ss]\r" + info + "\r".
// The path is kept as written, "*" marks included. `timeOfDay` is "hh:mm:ss".
Result tnc2ToMonitorText(std::string_view tnc2, std::string_view timeOfDay, std::string& monitor);

// One raw frame written in hex (blanks between bytes allowed): a bare AX.25 frame, or a KISS
// data frame when it begins with FEND (C0). Nothing, with the reason, when it is not a UI frame.
Result readHexFrame(std::string_view line, Ax25Frame& frame);

// A monitor text written on one line with the C escapes \r, \n, \xNN and \\.
Result unescapeMonitorText(std::string_view line, std::string& monitor);

// Appends `text` with every "<0xNN>" (two hex digits, any case) replaced by the byte NN.
void appendWithHexEscapes(std::string_view text, std::string& out);

} // namespace velmora
