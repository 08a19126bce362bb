// Reading the comma-separated fields that telemetry reports and definitions are made of.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace velmora::telemetry_fields {

// The text up to the next ",", which `text` is then moved past; all of it when there is none.
inline std::string_view nextField(std::string_view& text) {
    const std::size_t comma = text.find(',');
    const std::string_view field = text.substr(0, comma);
    text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    return field;
}

// `text` without the blanks around it.
inline std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// `text`, without the blanks around it, as a decimal number ("-32", ".53", "4.39"); nothing
// for anything else.
inline std::optional<double> readDecimal(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace velmora::telemetry_fields
