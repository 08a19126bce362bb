// A small JSON reader for the one-line objects gpsd writes: objects, arrays, strings, numbers,
// true, false and null, nested at most a few levels. Any bytes are accepted.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

struct JsonValue {
    enum class Type { Null, Boolean, Number, String, Array, Object };

    Type type = Type::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text{};                                       // a string's characters, unescaped
    std::vector<JsonValue> items{};                           // an array's values
    std::vector<std::pair<std::string, JsonValue>> members{}; // an object's, in their order

    // The value of an object's member, or nullptr when there is none (or this is no object).
    [[nodiscard]] const JsonValue* member(std::string_view name) const;
    [[nodiscard]] std::optional<double> numberMember(std::string_view name) const;
    [[nodiscard]] std::optional<std::string_view> stringMember(std::string_view name) const;
};

// Deeper documents than this are refused rather than read by ever deeper recursion.
inline constexpr int kJsonMaxDepth = 16;

// The one value `text` holds (blanks around it allowed), or nothing when it is not JSON.
// "\uXXXX" escapes come out as UTF-8.
[[nodiscard]] std::optional<JsonValue> readJson(std::string_view text);

} // namespace velmora
