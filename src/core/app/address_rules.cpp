// Callsigns, paths and network addresses checked as they are typed into the settings.
#include "core/app/address_rules.h"

#include "core/app/ascii_text.h"

#include <algorithm>

namespace velmora {

namespace {

// Letters are upper-cased before comparing, so lower-case letters pass as well.
bool isAlphaNumericAscii(char c) {
    const char upper = upperAscii(c);
    return isDigitAscii(c) || (upper >= 'A' && upper <= 'Z');
}

bool isHexDigitAscii(char c) {
    const char upper = upperAscii(c);
    return isDigitAscii(c) || (upper >= 'A' && upper <= 'F');
}

// std::all_of is true on an empty text, so callers that need content check for emptiness
// themselves.
bool allOf(std::string_view text, bool (*test)(char)) {
    return std::all_of(text.begin(), text.end(), test);
}

// "0" to "15", no leading zero.
bool isSsid(std::string_view ssid) {
    if (ssid.empty() || ssid.size() > 2 || !allOf(ssid, isDigitAscii)) {
        return false;
    }
    // Two digits pass only as "10" to "15". For example, "05" and "16" both fail, while "0" and
    // "9" pass.
    return ssid.size() == 1 || (ssid[0] == '1' && ssid[1] <= '5');
}

// The pieces of `text` between `separator`s, empty ones included.
template <typename Visit> bool everyPiece(std::string_view text, char separator, Visit visit) {
    // `count` is the index of the piece being visited. For example, "a,,b" visits "a", "" and "b"
    // as pieces 0, 1 and 2, and an empty text visits one empty piece.
    std::size_t count = 0;
    for (std::size_t start = 0;; ++count) {
        const std::size_t end = text.find(separator, start);
        // On the last piece `end` is npos, so the length is huge and substr takes the rest of the
        // text.
        if (!visit(text.substr(start, end - start), count)) {
            return false;
        }
        if (end == std::string_view::npos) {
            return true;
        }
        start = end + 1;
    }
}

bool isIpv4Address(std::string_view address) {
    std::size_t parts = 0;
    const bool fine = everyPiece(address, '.', [&parts](std::string_view part, std::size_t) {
        ++parts;
        const bool leadingZero = part.size() > 1 && part[0] == '0';
        // At three digits a string comparison is a numeric one, so "256" fails against "255". "01"
        // fails as a leading zero.
        return !part.empty() && part.size() <= 3 && allOf(part, isDigitAscii) && !leadingZero &&
               (part.size() < 3 || part <= "255");
    });
    // Exactly four parts are needed, so "1.2.3" and "1.2.3.4.5" both fail.
    return fine && parts == 4;
}

// The groups of one side of a "::", counted into `groups`; false on a bad one. `ipv4Last`: the
// side ends the address, so its last group may be an IPv4 address, which counts as two.
bool countIpv6Groups(std::string_view side, bool ipv4Last, std::size_t& groups) {
    // An empty side counts no groups, as for the left of "::1".
    if (side.empty()) {
        return true;
    }
    const std::size_t lastColon = side.rfind(':');
    const std::size_t lastStart = lastColon == std::string_view::npos ? 0 : lastColon + 1;
    if (ipv4Last && side.find('.', lastStart) != std::string_view::npos) {
        if (!isIpv4Address(side.substr(lastStart))) {
            return false;
        }
        groups += 2;
        // The whole side was the IPv4 address, so no hex groups remain.
        if (lastColon == std::string_view::npos) {
            return true;
        }
        side = side.substr(0, lastColon);
    }
    // Every group must be 1 to 4 hex digits, so a stray colon, which gives an empty group as in
    // ":::", fails.
    return everyPiece(side, ':', [&groups](std::string_view group, std::size_t) {
        ++groups;
        return !group.empty() && group.size() <= 4 && allOf(group, isHexDigitAscii);
    });
}

// Eight groups of up to four hex digits, or fewer around one "::", which stands for at least one.
bool isIpv6Address(std::string_view address) {
    const std::size_t gap = address.find("::");
    std::size_t groups = 0;
    if (gap == std::string_view::npos) {
        return countIpv6Groups(address, true, groups) && groups == 8;
    }
    const std::string_view after = address.substr(gap + 2);
    // A second "::" is refused. Fewer than eight groups are required because the gap must stand
    // for at least one; the left side is never allowed a trailing IPv4 part.
    return after.find("::") == std::string_view::npos &&
           countIpv6Groups(address.substr(0, gap), false, groups) &&
           countIpv6Groups(after, true, groups) && groups < 8;
}

bool isHostLabel(std::string_view label) {
    return !label.empty() && label.size() <= 63 && label.front() != '-' && label.back() != '-' &&
           allOf(label, [](char c) { return isAlphaNumericAscii(c) || c == '-'; });
}

bool isHostName(std::string_view name) {
    if (!name.empty() && name.back() == '.') {
        name.remove_suffix(1); // the root's dot
    }
    // The 253 limit applies after the root's dot is dropped. A lone "." leaves nothing and fails.
    if (name.empty() || name.size() > 253) {
        return false;
    }
    return everyPiece(name, '.',
                      [](std::string_view label, std::size_t) { return isHostLabel(label); });
}

} // namespace

bool isStationCallsign(std::string_view call) {
    const std::size_t dash = call.find('-');
    // Everything before the first '-' is the base. A second dash lands in the SSID and fails its
    // digit test, as in "A-1-2".
    const std::string_view base = call.substr(0, dash);
    if (base.empty() || base.size() > 6 || !allOf(base, isAlphaNumericAscii)) {
        return false;
    }
    return dash == std::string_view::npos || isSsid(call.substr(dash + 1));
}

bool isUnprotoPath(std::string_view path) {
    return everyPiece(path, ',', [](std::string_view call, std::size_t index) {
        // Piece 0 is the destination, so up to kMaxPathDigipeaters + 1 callsigns pass. An empty
        // path yields one empty piece and fails.
        return index <= kMaxPathDigipeaters && isStationCallsign(call);
    });
}

bool isNetworkAddress(std::string_view address) {
    if (address.find(':') != std::string_view::npos) {
        return isIpv6Address(address);
    }
    const bool dottedNumbers =
        !address.empty() && allOf(address, [](char c) { return isDigitAscii(c) || c == '.'; });
    return dottedNumbers ? isIpv4Address(address) : isHostName(address);
}

} // namespace velmora
