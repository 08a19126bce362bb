// Station Setup's rule for the map directory.
#include "core/app/setup_fields.h"

#include "core/app/ascii_text.h"

#include <algorithm>

namespace velmora {

namespace {

// Characters, not bytes: a UTF-8 continuation byte does not start one.
std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

} // namespace

const char* engineKindText(EngineKind kind) {
    return kind == EngineKind::Kiss ? kKissEngineText : kAgwEngineText;
}

EngineKind parseEngineKind(std::string_view value) {
    const std::string_view text = trimBlanks(value);
    return text.size() == 4 && startsWithNoCase(text, kKissEngineText) ? EngineKind::Kiss
                                                                       : EngineKind::Agw;
}

std::optional<std::string> trimMapDirectory(std::string_view typed) {
    if (characterCount(typed) < 2) {
        return std::nullopt;
    }
    if (typed.back() == '/' || typed.back() == '\\') {
        typed.remove_suffix(1);
    }
    return std::string(typed);
}

std::optional<std::string> setupRefusal(std::string_view callsign, std::string_view agwPort,
                                        std::string_view beaconInterval) {
    if (trimBlanks(callsign).empty()) {
        return "Please enter a callsign: the program cannot start without one";
    }
    const auto port = parseWholeNumber(agwPort, 65535);
    if (!port || *port == 0) {
        return "AGW Port must be a whole number from 1 to 65535";
    }
    if (!parseWholeNumber(beaconInterval, 1000000)) {
        return "Beacon Interval must be a whole number of minutes";
    }
    return std::nullopt;
}

} // namespace velmora
