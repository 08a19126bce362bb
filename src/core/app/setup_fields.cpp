// Station Setup's rule for the map directory.
#include "core/app/setup_fields.h"

#include "core/app/address_rules.h"
#include "core/app/ascii_text.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>

namespace velmora {

namespace {

// Characters, not bytes: a UTF-8 continuation byte does not start one.
std::size_t characterCount(std::string_view text) {
    // Counts the bytes that are not of the form 10xxxxxx. For example "é/" is three bytes but two
    // characters.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The characters a symbol's table and code are drawn from: visible ASCII, no blank.
bool isPrintableSymbolCharacter(char c) {
    // '!' through '~', so a blank or any control or non-ASCII byte is refused.
    return c > ' ' && c <= '~';
}

// Nothing typed but blanks and tabs: a field left empty.
bool holdsNothing(std::string_view typed) {
    return typed.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

// Agw, and any value outside the enum, fall out of the switch to the AGW text.
const char* engineKindText(EngineKind kind) {
    switch (kind) {
    case EngineKind::Kiss:
        return kKissEngineText;
    case EngineKind::KissSerial:
        return kKissSerialEngineText;
    case EngineKind::Agw:
        break;
    }
    return kAgwEngineText;
}

EngineKind parseEngineKind(std::string_view value) {
    const std::string_view text = trimBlanks(value);
    if (equalsNoCase(text, kKissEngineText)) {
        return EngineKind::Kiss;
    }
    return equalsNoCase(text, kKissSerialEngineText) ? EngineKind::KissSerial : EngineKind::Agw;
}

// Only the KISS-over-TCP kind swaps to 8001. Any other kind swaps 8001 back to 8000. Kiss with
// "8000" gives "8001"; KissSerial with "8001" gives "8000"; "9000" stays. A port that is not
// swapped is returned untrimmed.
std::string portForEngineKind(EngineKind kind, std::string_view typedPort) {
    const bool kiss = kind == EngineKind::Kiss;
    if (trimBlanks(typedPort) == (kiss ? kAgwDefaultPort : kKissDefaultPort)) {
        return kiss ? kKissDefaultPort : kAgwDefaultPort;
    }
    return std::string(typedPort);
}

bool engineConnectionChanged(const Settings& before, const Settings& after) {
    return before.engineKind != after.engineKind || before.agwWinsockIP != after.agwWinsockIP ||
           before.agwPort != after.agwPort || before.kissDevice != after.kissDevice ||
           before.kissBaud != after.kissBaud;
}

// Compared as tuples. The position counts only while the filter is empty, so moving myLat under a
// filter such as "r/…" gives false.
bool aprsIsLoginChanged(const Settings& before, const Settings& after) {
    const auto login = [](const Settings& s) {
        const bool followsPosition = s.aprsIsFilter.empty();
        return std::tuple(s.aprsIsOn, s.aprsIsServer, s.ownCallsign, s.aprsIsPasscode,
                          s.aprsIsFilter, followsPosition ? s.myLat : "",
                          followsPosition ? s.myLon : "");
    };
    return login(before) != login(after);
}

// Characters are counted before the slash is removed, so "/" alone is left as it is. "a/" gives
// "a", and only one slash goes: "a//" gives "a/".
std::optional<std::string> trimMapDirectory(std::string_view typed) {
    if (characterCount(typed) < 2) {
        return std::nullopt;
    }
    if (typed.back() == '/' || typed.back() == '\\') {
        typed.remove_suffix(1);
    }
    return std::string(typed);
}

// Checks run in the fields' order and the first failure is returned. The labels name the KISS
// fields only for KISS over TCP; KissSerial gets the AGW labels.
std::optional<SetupRefusal> setupRefusal(const StationSetupTexts& typed) {
    const bool kiss = typed.engineKind == EngineKind::Kiss;
    const std::string address = kiss ? "KISS TNC IP" : "AGW WinSock IP";
    const std::string port = kiss ? "KISS Port" : "AGW Port";
    const std::string_view callsign = trimBlanks(typed.callsign);
    if (callsign.empty()) {
        return SetupRefusal{SetupField::Callsign,
                            "Please enter a callsign: the program cannot start without one"};
    }
    if (!isStationCallsign(callsign)) {
        return SetupRefusal{SetupField::Callsign, kCallsignRule};
    }
    // Unproto port 0 is accepted here, while engine port 0 is refused below.
    if (!parseWholeNumber(typed.unprotoPort, kMaxUnprotoPort)) {
        return SetupRefusal{SetupField::UnprotoPort,
                            "Unproto port must be a whole number from 0 to " +
                                std::to_string(kMaxUnprotoPort)};
    }
    if (!isUnprotoPath(trimBlanks(typed.unprotoAddress))) {
        return SetupRefusal{SetupField::UnprotoAddress,
                            "Unproto address must be callsigns separated by commas: the "
                            "destination and at most " +
                                std::to_string(kMaxPathDigipeaters) +
                                " digipeaters (APZVLM,WIDE1-1,WIDE2-1)"};
    }
    if (!isNetworkAddress(trimBlanks(typed.engineAddress))) {
        return SetupRefusal{SetupField::AgwWinsockIP,
                            address + " must be an IPv4 or IPv6 address or a host name"};
    }
    const auto portNumber = parseWholeNumber(typed.enginePort, 65535);
    // parseWholeNumber allows 0, so a zero port is refused separately.
    if (!portNumber || *portNumber == 0) {
        return SetupRefusal{SetupField::AgwPort, port + " must be a whole number from 1 to 65535"};
    }
    const auto interval = parseWholeNumber(typed.beaconInterval, kMaxBeaconInterval);
    if (!interval || *interval == 0) {
        return SetupRefusal{
            SetupField::BeaconInterval,
            "Route playback beacon interval must be a whole number of minutes from 1 to " +
                std::to_string(kMaxBeaconInterval)};
    }
    return std::nullopt;
}

bool isOwnPositionSet(std::string_view lat, std::string_view lon) {
    return parseDecimalDegrees(lat, 90) && parseDecimalDegrees(lon, 180);
}

std::optional<SetupRefusal> ownPositionRefusal(const OwnPositionTexts& typed) {
    // Blank-only text counts as empty. Range checks come before the pairing check: "abc" with an
    // empty longitude reports the latitude's range, not the pairing.
    const bool noLat = holdsNothing(typed.lat);
    const bool noLon = holdsNothing(typed.lon);
    if (!noLat && !parseDecimalDegrees(typed.lat, 90)) {
        return SetupRefusal{
            SetupField::MyLat,
            "Latitude must be decimal degrees from -90 to 90 (south negative), or empty"};
    }
    if (!noLon && !parseDecimalDegrees(typed.lon, 180)) {
        return SetupRefusal{
            SetupField::MyLon,
            "Longitude must be decimal degrees from -180 to 180 (west negative), or empty"};
    }
    if (noLat != noLon) {
        // The field named is the one left empty.
        return SetupRefusal{noLat ? SetupField::MyLat : SetupField::MyLon,
                            "Latitude and Longitude must both be set, or both be empty"};
    }
    // The symbol is not trimmed, so " /-" is three characters and refused.
    if (typed.symbol.size() != 2 ||
        !std::all_of(typed.symbol.begin(), typed.symbol.end(), isPrintableSymbolCharacter)) {
        return SetupRefusal{
            SetupField::MySymbol,
            "Symbol must be two printable characters, the table and the code (/- for a house)"};
    }
    if (!parseWholeNumber(typed.minutes, kMaxPositionBeaconMinutes)) {
        return SetupRefusal{SetupField::PositionBeaconMinutes,
                            "Position beacon must be a whole number of minutes from 0 (off) to " +
                                std::to_string(kMaxPositionBeaconMinutes)};
    }
    return std::nullopt;
}

std::optional<SetupRefusal> ownBeaconRefusal(std::string_view phg, std::string_view comment) {
    const std::string_view digits = trimBlanks(phg);
    // Blanks around the digits are ignored; a directivity digit of 9 is refused.
    const bool phgWell =
        digits.empty() ||
        (digits.size() == 4 && std::all_of(digits.begin(), digits.end(), isDigitAscii) &&
         digits[3] != '9');
    if (!phgWell) {
        return SetupRefusal{SetupField::MyPhg,
                            "PHG must be four digits (power, height, gain 0-9 and directivity "
                            "0-8, as in 5132), or empty"};
    }
    // The accepted range is ' ' through '}' less '|', which also shuts out '~' (0x7E, just above
    // '}').
    const bool printable = std::all_of(comment.begin(), comment.end(),
                                       [](char c) { return c >= ' ' && c <= '}' && c != '|'; });
    // The PHG extension takes seven characters: "PHG" and its four digits. With PHG, a 36-byte
    // comment is accepted; 37 bytes make 44, over the limit of 43. Length counts bytes, not
    // characters.
    const std::size_t length = comment.size() + (digits.empty() ? 0 : 7);
    if (!printable || length > kMaxPositionCommentLength) {
        return SetupRefusal{SetupField::MyComment,
                            "Comment must be at most " + std::to_string(kMaxPositionCommentLength) +
                                " characters (" + std::to_string(kMaxPositionCommentLength - 7) +
                                " with PHG) of plain ASCII, without | or ~"};
    }
    return std::nullopt;
}

std::optional<SetupRefusal> mapDirRefusal(std::string_view mapDir) {
    std::error_code error;
    const std::string_view dir = trimBlanks(mapDir);
    // The error_code overload makes an unreadable path count as not a folder instead of throwing.
    // An empty or blank-only field is refused.
    if (!dir.empty() && std::filesystem::is_directory(std::filesystem::path(dir), error)) {
        return std::nullopt;
    }
    return SetupRefusal{SetupField::MapDir, "Map directory must be a folder that exists: " +
                                                (dir.empty() ? std::string("none given")
                                                             : std::string(dir) + " is not one")};
}

std::optional<std::string> ownPositionWarning(const OwnPositionTexts& typed) {
    // Minutes that do not parse count as 0, so no warning is raised. For example, 5 minutes with a
    // position set asks "every 5 minutes"; 10 or more asks nothing.
    const unsigned minutes = parseWholeNumber(typed.minutes, kMaxPositionBeaconMinutes).value_or(0);
    if (minutes == 0 || minutes >= kFixedStationBeaconMinutes ||
        !isOwnPositionSet(typed.lat, typed.lon)) {
        return std::nullopt;
    }
    return "A position beacon every " + std::to_string(minutes) +
           (minutes == 1 ? " minute" : " minutes") + " is too often for a fixed station (" +
           std::to_string(kFixedStationBeaconMinutes) + " minutes or more). Save it anyway?";
}

} // namespace velmora
