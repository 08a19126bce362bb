// The APRS symbol of a report: the table ("/" primary, "\" alternate, or an overlay character
// on the alternate table) and the code, read where each kind of position report carries them.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Table then code, two characters; empty when the report carries no symbol. `info` is the
// information field (from its data type character on), `destination` the frame's destination,
// which names the symbol of a raw GPS sentence.
[[nodiscard]] std::string positionSymbol(std::string_view info, std::string_view destination);

// The symbol in words ("car", "digipeater", "weather station"); empty for a code with no name.
[[nodiscard]] std::string_view symbolName(std::string_view symbol);

// The overlay character drawn on an alternate-table symbol, or 0 for none.
[[nodiscard]] char symbolOverlay(std::string_view symbol);

} // namespace velmora
