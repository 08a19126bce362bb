// Table records as one "|"-separated line each, so that a whole table compares in one go.
#pragma once

#include "core/station/message_table.h"
#include "core/station/station_table.h"

#include <string>
#include <vector>

namespace velmora::testing {

// Fields are joined without escaping, so a '|' inside a field cannot be told apart from a
// separator.
inline std::string stationLine(const StationRecord& s) {
    return s.callsign + "|" + s.Lat + "|" + s.Lon + "|" + s.status + "|" + s.path + "|" + s.comment;
}

inline std::string messageLine(const MessageRecord& m) {
    return m.from + "|" + m.to + "|" + m.message;
}

// One line per station in index order, empty for an empty table.
inline std::vector<std::string> stationLines(const StationTable& table) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < table.stationCount(); ++i) {
        lines.push_back(stationLine(table[i]));
    }
    return lines;
}

// The same for messages: from, to and text on each line, in table order.
inline std::vector<std::string> messageLines(const MessageTable& table) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < table.messageCount(); ++i) {
        lines.push_back(messageLine(table[i]));
    }
    return lines;
}

} // namespace velmora::testing
