// Byte texts cut, compared and read the same way everywhere: only ASCII letters have a case,
// whatever the process locale, and only ASCII digits make numbers.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

inline char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool isDigitAscii(char c) {
    return c >= '0' && c <= '9';
}

// A blank or a tab, the white space that numbers and fields may be surrounded by.
inline bool isBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

inline void makeUpperAscii(std::string& text) {
    std::transform(text.begin(), text.end(), text.begin(), upperAscii);
}

inline bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

inline bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

inline bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// Name order without regard to case, as directory listings are shown.
inline bool lessNoCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(lowerAscii(x)) <
               static_cast<unsigned char>(lowerAscii(y));
    });
}

// The text after the first `start` up to the next `end` (or to the end of `text`); empty when
// `start` is not there.
[[nodiscard]] inline std::string_view textBetween(std::string_view text, std::string_view start,
                                                  std::string_view end) {
    const std::size_t from = text.find(start);
    if (from == std::string_view::npos) {
        return {};
    }
    const std::size_t begin = from + start.size();
    const std::size_t until = text.find(end, begin);
    return text.substr(begin,
                       until == std::string_view::npos ? text.size() - begin : until - begin);
}

// Without its leading and trailing blanks (spaces only: callsigns and fields are padded so).
inline std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Exactly `length` characters: the text filled up with blanks, or its first `length` characters
// (the fixed-width fields of addressees and list lines).
inline std::string padr(const std::string& parseString, std::uint16_t length) {
    std::string padded = parseString.substr(0, length);
    padded.resize(length, ' ');
    return padded;
}

// A decimal whole number from 0 to `max`, blanks and tabs around it allowed; nullopt for
// anything else (a sign, other characters, an empty text, a larger number).
[[nodiscard]] inline std::optional<unsigned> parseWholeNumber(std::string_view text, unsigned max) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > max) {
        return std::nullopt;
    }
    return value;
}

// Decimal degrees from -`limit` to `limit`: an optional minus sign, digits and one point, no
// exponent; blanks and tabs around them allowed. nullopt for anything else.
[[nodiscard]] inline std::optional<double> parseDecimalDegrees(std::string_view text,
                                                               double limit) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end || !std::isfinite(value) || std::fabs(value) > limit) {
        return std::nullopt;
    }
    return value;
}

} // namespace velmora
