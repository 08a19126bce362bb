// Monitor texts as an AGW engine delivers them, built from TNC2 lines or read from escaped lines.
#pragma once

#include "core/app/result.h"
#include "core/link/ax25_frame.h"

#include <string>
#include <string_view>

namespace velmora {

// "SRC>DEST,PATH:info" (with <0xNN> for any byte) becomes
// " 1:Fm SRC To DEST Via PATH <UI pid=F0 Len=N PF=0 >[hh:mm:ss]\r" + info + "\r".
// The path is kept as written, "*" marks included. `timeOfDay` is "hh:mm:ss".
Result tnc2ToMonitorText(std::string_view tnc2, std::string_view timeOfDay, std::string& monitor);

// The monitor text an engine of Direwolf's kind gives for a UI frame, from its parts taken as
// bytes: " Via PATH" only when the path is not empty.
void buildMonitorText(std::string_view source, std::string_view destination, std::string_view path,
                      std::string_view info, std::string_view timeOfDay, std::string& monitor);

// A raw UI frame as Direwolf's monitor text (its path without marks, see shownPath).
void ax25ToMonitorText(const Ax25Frame& frame, std::string_view timeOfDay, std::string& monitor);

// One raw frame written in hex (blanks between bytes allowed): a bare AX.25 frame, or a KISS
// data frame when it begins with FEND (C0). Nothing, with the reason, when it is not a UI frame.
Result readHexFrame(std::string_view line, Ax25Frame& frame);

// A monitor text written on one line with the C escapes \r, \n, \xNN and \\.
Result unescapeMonitorText(std::string_view line, std::string& monitor);

// Appends `text` with every "<0xNN>" (two hex digits, any case) replaced by the byte NN.
void appendWithHexEscapes(std::string_view text, std::string& out);

} // namespace velmora
