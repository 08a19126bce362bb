// Reading the symbol of a position report.
#include "core/aprs/symbol.h"

#include <array>
#include <cctype>
#include <optional>

namespace velmora {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSymbolCode(char c) {
    return c > ' ' && c <= '~';
}

// "/" or "\", or an overlay: a digit or a capital letter (the compressed form writes digit
// overlays as "a" to "j").
std::optional<char> symbolTable(char c, bool compressed) {
    if (c == '/' || c == '\\' || isDigit(c) || (c >= 'A' && c <= 'Z')) {
        return c;
    }
    if (compressed && c >= 'a' && c <= 'j') {
        return static_cast<char>('0' + (c - 'a'));
    }
    return std::nullopt;
}

std::string symbolOf(char table, char code) {
    return isSymbolCode(code) ? std::string{table, code} : std::string();
}

// "DDMM.mmN/DDDMM.mmW-" or the compressed "/YYYYXXXX$csT" at the start of `text`.
std::string symbolAtPosition(std::string_view text) {
    if (text.size() >= 19 && isDigit(text[0]) && (text[7] == 'N' || text[7] == 'S') &&
        (text[17] == 'E' || text[17] == 'W')) {
        const auto table = symbolTable(text[8], false);
        return table ? symbolOf(*table, text[18]) : std::string();
    }
    if (text.size() >= 13) {
        const auto table = symbolTable(text[0], true);
        return table ? symbolOf(*table, text[9]) : std::string();
    }
    return {};
}

// A time stamp: six digits then "z", "/" or "h".
bool isTimeStamp(std::string_view text) {
    if (text.size() < 7) {
        return false;
    }
    for (std::size_t i = 0; i < 6; ++i) {
        if (!isDigit(text[i])) {
            return false;
        }
    }
    return text[6] == 'z' || text[6] == '/' || text[6] == 'h';
}

// ")NAME!" or ")NAME_": a name of 3 to 9 characters, then the position.
std::string itemSymbol(std::string_view info) {
    for (std::size_t end = 4; end <= 10 && end < info.size(); ++end) {
        if (info[end] == '!' || info[end] == '_') {
            return symbolAtPosition(info.substr(end + 1));
        }
    }
    return {};
}

// Raw GPS sentences name their symbol in the destination: "GPSCnn" and "SPCnn"... give a code of
// the primary table, "GPSEnn" one of the alternate table, by number from 1 ("!") on.
std::string destinationSymbol(std::string_view destination) {
    const auto numbered = [&](std::string_view prefix, char table) -> std::string {
        if (destination.size() < prefix.size() + 2 ||
            destination.substr(0, prefix.size()) != prefix) {
            return {};
        }
        const char tens = destination[prefix.size()];
        const char ones = destination[prefix.size() + 1];
        if (!isDigit(tens) || !isDigit(ones)) {
            return {};
        }
        const int number = (tens - '0') * 10 + (ones - '0');
        return number >= 1 && number <= 94 ? symbolOf(table, static_cast<char>(' ' + number))
                                           : std::string();
    };
    for (const auto& [prefix, table] : {std::pair{"GPSC", '/'}, std::pair{"GPSE", '\\'},
                                        std::pair{"SPCC", '/'}, std::pair{"SPCE", '\\'}}) {
        if (std::string symbol = numbered(prefix, table); !symbol.empty()) {
            return symbol;
        }
    }
    return {};
}

} // namespace

std::string positionSymbol(std::string_view info, std::string_view destination) {
    if (info.empty()) {
        return {};
    }
    switch (info[0]) {
    case '!':
    case '=':
        return symbolAtPosition(info.substr(1));
    case '/':
    case '@':
        return isTimeStamp(info.substr(1)) ? symbolAtPosition(info.substr(8)) : std::string();
    case ';':
        return info.size() > 18 && isTimeStamp(info.substr(11)) ? symbolAtPosition(info.substr(18))
                                                                : std::string();
    case ')':
        return itemSymbol(info);
    case '`':
    case '\'': {
        const auto table = info.size() > 8 ? symbolTable(info[8], false) : std::nullopt;
        return table ? symbolOf(*table, info[7]) : std::string();
    }
    case '$':
        return destinationSymbol(destination);
    default: {
        // A position may follow other text: "!" within the first 40 characters.
        const std::size_t bang = info.substr(0, 40).find('!');
        return bang == std::string_view::npos ? std::string()
                                              : symbolAtPosition(info.substr(bang + 1));
    }
    }
}

char symbolOverlay(std::string_view symbol) {
    if (symbol.size() != 2 || symbol[0] == '/' || symbol[0] == '\\') {
        return 0;
    }
    return symbol[0];
}

} // namespace velmora
