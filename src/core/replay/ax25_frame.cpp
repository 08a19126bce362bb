// Writing AX.25 UI frames from TNC2 text.
#include "core/replay/ax25_frame.h"

#include "core/aprs/monitor_text.h"

#include <algorithm>
#include <vector>

namespace velmora {

namespace {

bool isCallCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

// A call passes only when isAx25Address accepts it whole and its part before any "-" holds nothing
// but upper-case letters and digits, so "n0call-1" fails on its lower-case letters.
bool isTransmittableCall(std::string_view call) {
    const std::string_view base = call.substr(0, call.find('-'));
    return isAx25Address(call) &&
           std::all_of(base.begin(), base.end(), [](char c) { return isCallCharacter(c); });
}

std::optional<std::string> ax25FromTnc2(std::string_view tnc2) {
    const auto colon = tnc2.find(':');
    const auto arrow = tnc2.find('>');
    // A '>' found only after the first ':' lies in the information field, so "A:B>C" is rejected
    // rather than read as source "A:B".
    if (colon == std::string_view::npos || arrow == std::string_view::npos || arrow > colon) {
        return std::nullopt;
    }
    std::vector<std::string> addresses; // the destination, then the digipeaters
    const std::string_view list = tnc2.substr(arrow + 1, colon - arrow - 1);
    // Splits the address list on commas. Empty pieces, as in "A>B,,C", are kept as empty strings.
    for (std::size_t start = 0;;) {
        const std::size_t comma = list.find(',', start);
        addresses.emplace_back(list.substr(start, comma - start));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    // The loop above always adds at least one entry, so front() exists even for "A>:x".
    const std::string destination = std::move(addresses.front());
    addresses.erase(addresses.begin());
    std::string info;
    appendWithHexEscapes(tnc2.substr(colon + 1), info);
    return writeAx25UiFrame(tnc2.substr(0, arrow), destination, addresses, info);
}

} // namespace velmora
