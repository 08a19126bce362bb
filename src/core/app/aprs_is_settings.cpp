// The internet source's settings and their checks.
#include "core/app/aprs_is_settings.h"

#include "core/app/ascii_text.h"

#include <algorithm>

namespace velmora {

// Only spaces are trimmed here, so a tab next to the word (as in "ON\t") gives nullopt, and so
// does an empty or blank value.
std::optional<bool> parseOnOff(std::string_view value) {
    const std::string_view word = trimBlanks(value);
    if (equalsNoCase(word, "ON")) {
        return true;
    }
    if (equalsNoCase(word, "OFF")) {
        return false;
    }
    return std::nullopt;
}

const char* onOffText(bool on) {
    return on ? "ON" : "OFF";
}

std::optional<AprsIsServerAddress> parseAprsIsServer(std::string_view text) {
    const std::string_view trimmed = trimBlanks(text);
    // The last colon splits host from port, so a host that itself holds colons still parses:
    // "::1:14580" gives host "::1" and port 14580. A colon at position 0 means an empty host, as
    // in ":14580", which is refused.
    const std::size_t colon = trimmed.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    // Capping at 65535 keeps the cast to std::uint16_t below exact. An empty port, as in "host:",
    // or one with a sign fails here, and port 0 is refused separately.
    const auto port = parseWholeNumber(trimmed.substr(colon + 1), 65535);
    if (!port || *port == 0) {
        return std::nullopt;
    }
    return AprsIsServerAddress{std::string(trimmed.substr(0, colon)),
                               static_cast<std::uint16_t>(*port)};
}

bool isSendingPasscode(std::string_view passcode) {
    const std::string_view digits = trimBlanks(passcode);
    // At most five ASCII digits after trimming spaces: "12345" sends, while "123456", "-1" (the
    // '-' is not a digit) and "" do not.
    return !digits.empty() && digits.size() <= 5 &&
           std::all_of(digits.begin(), digits.end(), isDigitAscii);
}

std::optional<std::string> aprsIsRefusal(std::string_view server, std::string_view passcode) {
    if (!parseAprsIsServer(server)) {
        return "APRS-IS server must be host:port, as in " + std::string(kDefaultAprsIsServer);
    }
    const std::string_view code = trimBlanks(passcode);
    // An empty passcode or "-1" is accepted as receive-only. Anything else must pass
    // isSendingPasscode, so "12a" or "-2" is refused.
    if (!code.empty() && code != kReceiveOnlyPasscode && !isSendingPasscode(code)) {
        return "APRS-IS passcode must be a whole number, or empty (or -1) to receive only";
    }
    return std::nullopt;
}

} // namespace velmora
