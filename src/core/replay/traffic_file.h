// The traffic files velmora-replay plays: one TNC2 packet a line, each optionally after the
// time in seconds at which it is heard.
//
//     # a comment; blank lines are skipped
//     0     AB1CD-9>APRS,WIDE1-1:!5130.12N/00007.45W-Test
//     2.5   EF2GH>APRS:>Net open tonight
//     M1GEO-7>UQ3QQ6-2,WIDE2-2:`v'Blp}>/
//
// A time is a decimal number of seconds from the start of the play (digits, optionally a point
// and more digits) followed by blanks. A line without one is heard one second after the line
// before it. "<0xNN>" in a packet stands for the byte NN.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The time a line without its own is heard after the line before it.
inline constexpr double kUntimedGapSeconds = 1.0;
// No time may be later than this (a little over a year).
inline constexpr double kMaxTrafficSeconds = 4e7;

struct TrafficEntry {
    double seconds = 0; // when it is heard, from the start of the play
    std::string tnc2;   // "SRC>DEST,PATH:info"
    int line = 0;       // 1-based line number in the file
};

struct TrafficProblem {
    int line = 0;
    std::string reason;
};

struct TrafficFile {
    std::vector<TrafficEntry> entries; // in file order, times never decreasing
    std::vector<TrafficProblem> problems;
};

// Reads every line; a line that is not a packet, or whose time is earlier than the line
// before it, is left out and named in `problems`. Any bytes are accepted.
[[nodiscard]] TrafficFile readTrafficFile(std::string_view text);

} // namespace velmora
