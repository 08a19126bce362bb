// The lettered fields of an APRS weather report ("c220s004g005t-07r000...h50b09900"), one at a
// time, for every reader of weather reports to share.
#pragma once

#include <optional>
#include <string_view>

namespace velmora::report_fields {

struct WeatherField {
    char letter = 0;
    // Absent when the station left the value out ("..." or blanks).
    std::optional<int> value{};
};

// The field at the start of `text`, which is then moved past it. Nothing, and `text` left as it
// is, when it does not start with one: an unknown letter, too few characters, or a value that is
// not a whole number (only the temperature may be negative).
[[nodiscard]] std::optional<WeatherField> nextWeatherField(std::string_view& text);

} // namespace velmora::report_fields
