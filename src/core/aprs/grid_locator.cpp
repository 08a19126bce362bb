// Maidenhead locators found in free text, and the APRS texts of their sub-square centres.
#include "core/aprs/decode_context.h"

#include <cmath>
#include <cstdlib>

namespace velmora::aprs_detail {

namespace {

constexpr std::size_t kLocatorWidth = 6;
constexpr std::size_t kShortestHexRun = 8;

bool isFieldLetter(char c) {
    return c >= 'A' && c <= 'R';
}

bool isSubSquareLetter(char c) {
    return c >= 'A' && c <= 'X';
}

bool isUpperHexDigit(char c) {
    return isDigitAscii(c) || (c >= 'A' && c <= 'F');
}

// Locator-shaped once upper-cased: field letters "A" to "R", two digits, sub-square letters.
bool isLocatorInAnyCase(std::string_view text) {
    return isFieldLetter(upperAscii(text[0])) && isFieldLetter(upperAscii(text[1])) &&
           isDigitAscii(text[2]) && isDigitAscii(text[3]) &&
           isSubSquareLetter(upperAscii(text[4])) && isSubSquareLetter(upperAscii(text[5]));
}

// The six characters at `i` lie in a run of at least eight upper-case hex digits: raw weather
// data ("$ULTW..."), whose hex fields can spell a locator by chance.
bool liesInHexRun(std::string_view text, std::size_t i) {
    std::size_t end = i;
    while (end < text.size() && isUpperHexDigit(text[end])) {
        ++end;
    }
    if (end < i + kLocatorWidth) {
        return false;
    }
    std::size_t start = i;
    while (start > 0 && isUpperHexDigit(text[start - 1])) {
        --start;
    }
    return end - start >= kShortestHexRun;
}

int letterValue(char c) {
    return upperAscii(c) - 'A';
}
int digitValue(char c) {
    return c - '0';
}

void appendPadded(std::string& out, long long value, int width) {
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) {
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    }
    out += digits;
}

} // namespace

bool isMaidenheadLocator(std::string_view text) {
    return text.size() == kLocatorWidth && isFieldLetter(text[0]) && isFieldLetter(text[1]) &&
           isLocatorInAnyCase(text);
}

std::string_view findGridLocator(std::string_view text) {
    for (std::size_t i = 0; i + kLocatorWidth <= text.size(); ++i) {
        if (!isDigitAscii(text[i + 3])) {
            ++i; // nor can the next window, which holds this character at its first digit
            continue;
        }
        if (isLocatorInAnyCase(text.substr(i, kLocatorWidth)) && !liesInHexRun(text, i)) {
            return text.substr(i, kLocatorWidth);
        }
    }
    return {};
}

void gridLocatorToAprs(std::string_view locator, std::string& Lat, std::string& Lon) {
    // Centre of the sub-square.
    const float lonMinutes =
        static_cast<float>(letterValue(locator[0]) * 1200 + digitValue(locator[2]) * 120 +
                           letterValue(locator[4]) * 5) +
        2.5F - 10800.0F;
    const float latMinutes =
        static_cast<float>(letterValue(locator[1]) * 600 + digitValue(locator[3]) * 60) +
        static_cast<float>(letterValue(locator[5])) * 2.5F + 1.25F - 5400.0F;
    formatAprsCoordinate(lonMinutes, Lon, true);
    formatAprsCoordinate(latMinutes, Lat, false);
}

void formatAprsCoordinate(float minutes, std::string& result, bool isLongitude) {
    const bool negative = minutes < 0;
    const char hemisphere = isLongitude ? (negative ? 'W' : 'E') : (negative ? 'S' : 'N');
    const double value = std::fabs(static_cast<double>(minutes));
    // Whole degrees from the value rounded to whole minutes, halves to the even neighbour.
    const auto degrees = static_cast<long long>(std::nearbyint(value)) / 60;
    const double rest = value - 60.0 * static_cast<double>(degrees);
    // Written by hand rather than by printf, whose decimal point follows the locale.
    const long long hundredths = std::llround(rest * 100.0);
    result.clear();
    appendPadded(result, degrees, isLongitude ? 3 : 2);
    if (hundredths < 0) {
        result.push_back('-');
    }
    appendPadded(result, std::llabs(hundredths) / 100, 2);
    result.push_back('.');
    appendPadded(result, std::llabs(hundredths) % 100, 2);
    result.push_back(hemisphere);
}

} // namespace velmora::aprs_detail
