// Decimal rounding and writing of numbers, independent of the user's locale.
#include "core/geo/decimal_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace velmora {

namespace {

// Room for the widest fixed text of a double (309 integer digits) and a few decimals.
constexpr std::size_t kFixedRoom = 400;

} // namespace

std::string fixedDecimal(double value, int places) {
    if (!std::isfinite(value) || places < 0 || places > 60) {
        return {};
    }
    std::array<char, kFixedRoom> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed, places);
    return std::string(text.data(), result.ptr);
}

double roundHalfEven(double value, int places) {
    const std::string text = fixedDecimal(value, places);
    if (text.empty()) {
        return value;
    }
    double rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return rounded;
}

std::string shortestDecimal(double value) {
    if (!std::isfinite(value)) {
        return {};
    }
    if (value == 0) {
        value = 0; // no "-0"
    }
    std::array<char, kFixedRoom> text{};
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return std::string(text.data(), result.ptr);
}

} // namespace velmora
