// Conversions between the coordinate texts (APRS and dotted forms) and decimal degrees.
#include "core/geo/coordinates.h"

#include "core/app/ascii_text.h"
#include "core/geo/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

namespace velmora {

namespace {

constexpr float kUnreadable = -1.0F;

std::string withDecimalPoints(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

std::size_t countDigits(std::string_view text, std::size_t from) {
    std::size_t at = from;
    while (at < text.size() && isDigitAscii(text[at])) {
        ++at;
    }
    return at - from;
}

std::optional<double> parseUnsigned(std::string_view digits) {
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// The degrees before the first point: a whole number with an optional sign and blanks around.
std::optional<double> readPlainNumber(std::string_view text) {
    while (!text.empty() && isBlankOrTab(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlankOrTab(text.back())) {
        text.remove_suffix(1);
    }
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    if (text.empty() || countDigits(text, 0) != text.size()) {
        return std::nullopt;
    }
    const auto value = parseUnsigned(text);
    if (!value) {
        return std::nullopt;
    }
    return negative ? -*value : *value;
}

// Length of the longest beginning of `text` that forms a decimal number (digits, an optional
// fraction and exponent; the sign is already taken off).
std::size_t numberPrefixLength(std::string_view text) {
    std::size_t at = countDigits(text, 0);
    std::size_t mantissaDigits = at;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fraction = countDigits(text, at + 1);
        mantissaDigits += fraction;
        at += 1 + fraction;
    }
    if (mantissaDigits == 0) {
        return 0;
    }
    if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        const std::size_t digits = countDigits(text, exponent);
        if (digits > 0) {
            at = exponent + digits;
        }
    }
    return at;
}

// The minutes: the leading number of the text, blanks anywhere skipped, 0 when there is none.
std::optional<double> readLeadingNumber(std::string_view text) {
    std::string compact;
    std::copy_if(text.begin(), text.end(), std::back_inserter(compact),
                 [](char c) { return !isBlankOrTab(c); });
    std::string_view rest = compact;
    const bool negative = !rest.empty() && rest.front() == '-';
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        rest.remove_prefix(1);
    }
    const std::size_t length = numberPrefixLength(rest);
    if (length == 0) {
        return 0.0;
    }
    const auto value = parseUnsigned(rest.substr(0, length));
    if (!value) {
        return std::nullopt; // too large to hold
    }
    return negative ? -*value : *value;
}

// Degrees and minutes of a dotted text whose hemisphere decides the sign by `negativeLetter`.
std::optional<double> readDotted(const std::string& text, char negativeLetter) {
    const std::size_t point = text.find('.');
    if (point == std::string::npos) {
        return std::nullopt;
    }
    const auto degrees = readPlainNumber(std::string_view(text).substr(0, point));
    const std::string_view rest = std::string_view(text).substr(point + 1);
    if (!degrees || rest.empty()) {
        return std::nullopt;
    }
    const auto minutes = readLeadingNumber(rest.substr(0, rest.size() - 1));
    if (!minutes) {
        return std::nullopt;
    }
    double value = *degrees + *minutes / 60.0;
    if (rest.back() == negativeLetter) {
        value = -value;
    }
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return value;
}

// A dotted text of either axis, its hemisphere letter telling which.
std::optional<double> readAnyDotted(const std::string& LatORLon) {
    const std::string text = withDecimalPoints(LatORLon);
    if (text.find_first_of("NS") != std::string::npos) {
        return readDotted(text, 'S');
    }
    if (text.find_first_of("WE") != std::string::npos) {
        return readDotted(text, 'W');
    }
    return std::nullopt;
}

// The APRS text with a point after its degree digits, as the dotted reading takes it; empty
// when the text is shorter than those digits.
std::optional<std::string> dottedAprsText(const std::string& LatORLon, bool Lat) {
    const std::string text = withDecimalPoints(LatORLon);
    const std::size_t degreeDigits = Lat ? 2 : 3;
    if (text.size() < degreeDigits) {
        return std::nullopt;
    }
    return text.substr(0, degreeDigits) + "." + text.substr(degreeDigits);
}

std::string zeroText(bool Lat, bool withDot) {
    if (withDot) {
        return Lat ? "00.00.00N" : "000.00.00W";
    }
    return Lat ? "0000.00N" : "00000.00W";
}

std::string padLeft(std::string text, std::size_t width, char fill) {
    if (text.size() < width) {
        return std::string(width - text.size(), fill) + text;
    }
    return text;
}

// The absolute value rounded to 7 decimals, as whole digits and fraction digits without
// trailing zeros.
std::pair<std::string, std::string> splitDegrees(double magnitude) {
    std::string text = fixedDecimal(magnitude, 7);
    const std::size_t point = text.find('.');
    std::string fraction = text.substr(point + 1);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return {text.substr(0, point), fraction};
}

// Whole minutes as two digits and the first two decimals, cut, from the degree fraction.
std::pair<std::string, std::string> minutesOf(const std::string& fraction) {
    double part = 0;
    if (!fraction.empty()) {
        const std::string text = "0." + fraction;
        std::from_chars(text.data(), text.data() + text.size(), part);
    }
    const std::string minutes = fixedDecimal(part * 60.0, 9);
    const std::size_t point = minutes.find('.');
    return {padLeft(minutes.substr(0, point), 2, '0'), minutes.substr(point + 1, 2)};
}

char hemisphere(bool negative, bool Lat) {
    if (Lat) {
        return negative ? 'S' : 'N';
    }
    return negative ? 'W' : 'E';
}

} // namespace

float convertLatORLontoDecimal(const std::string& LatORLon) {
    return static_cast<float>(readAnyDotted(LatORLon).value_or(kUnreadable));
}

std::optional<double> readAprsDegrees(const std::string& LatORLon, bool Lat) {
    const auto dotted = dottedAprsText(LatORLon, Lat);
    return dotted ? readAnyDotted(*dotted) : std::nullopt;
}

std::string convertDecimaltoLatORLon(double LatORLonDecimal, bool Lat, bool withDot) {
    if (!std::isfinite(LatORLonDecimal)) {
        return zeroText(Lat, withDot);
    }
    const bool negative = LatORLonDecimal < 0;
    const auto [whole, fraction] = splitDegrees(std::fabs(LatORLonDecimal));
    const auto [minutes, hundredths] = minutesOf(fraction);
    const std::string degrees = padLeft(whole, Lat ? 2 : 3, '0');
    const std::string separator = withDot ? "." : "";
    return degrees + separator + minutes + "." + hundredths + hemisphere(negative, Lat);
}

std::string readableCoordinate(double degrees, bool Lat) {
    if (!std::isfinite(degrees) || std::fabs(degrees) > 1000) {
        return {};
    }
    // Rounded to the hundredth of a minute as a whole, so that 59.999 minutes carry to a degree.
    const long long hundredths = std::llround(std::fabs(degrees) * 6000.0);
    const long long minutes = hundredths % 6000;
    char text[48];
    std::snprintf(text, sizeof text, "%lld\u00b0%02lld.%02lld\u2032%c", hundredths / 6000,
                  minutes / 100, minutes % 100, hemisphere(degrees < 0 && hundredths > 0, Lat));
    return text;
}

std::string readablePosition(double lat, double lon) {
    return readableCoordinate(lat, true) + " " + readableCoordinate(lon, false);
}

std::int32_t convertLatORLontoXY(const std::string& LatORLon, float Unit, float maxUnit,
                                 float minUnit, bool Lat) {
    const auto dotted = dottedAprsText(LatORLon, Lat);
    if (!dotted || Unit == 0) {
        return -1;
    }
    const float value = convertLatORLontoDecimal(*dotted);
    const bool onMap =
        Lat ? (minUnit <= value && value <= maxUnit) : (maxUnit <= value && value <= minUnit);
    if (!onMap) {
        return -1;
    }
    const float units = (maxUnit - value) / Unit;
    if (!std::isfinite(units)) {
        return -1;
    }
    const double whole = std::nearbyint(roundHalfEven(units, 5));
    if (whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max()) {
        return -1;
    }
    return static_cast<std::int32_t>(whole);
}

} // namespace velmora
