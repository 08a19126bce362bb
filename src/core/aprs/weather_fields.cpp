/*
 * Reads one lettered weather field at a time. The letter is looked up in a table of fixed widths,
 * and that many characters after it are taken as the value. A value made only of dots or blanks is
 * left out; anything else must parse as a whole number. `text` moves forward only when the field
 * reads, so callers loop until nothing comes back, and the unread rest stays in `text`.
 */
#include "core/aprs/weather_fields.h"

#include "core/aprs/report_details_fields.h"

#include <array>
#include <cstddef>

namespace velmora::report_fields {

namespace {

struct FieldWidth {
    char letter;
    std::size_t width;
};

// "#" is a raw rain counter, read past like the rest.
constexpr std::array kFieldWidths{FieldWidth{'c', 3}, FieldWidth{'s', 3}, FieldWidth{'g', 3},
                                  FieldWidth{'t', 3}, FieldWidth{'r', 3}, FieldWidth{'p', 3},
                                  FieldWidth{'P', 3}, FieldWidth{'h', 2}, FieldWidth{'b', 5},
                                  FieldWidth{'L', 3}, FieldWidth{'l', 3}, FieldWidth{'#', 3}};

// A linear search of twelve entries. An unknown letter ends the loop of the caller.
std::optional<std::size_t> fieldWidth(char letter) {
    for (const auto& field : kFieldWidths) {
        if (field.letter == letter) {
            return field.width;
        }
    }
    return std::nullopt;
}

// A mix of dots and blanks also counts as left out. The width is never zero, so the value is never
// empty.
bool isLeftOut(std::string_view value) {
    for (const char c : value) {
        if (c != '.' && c != ' ') {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<WeatherField> nextWeatherField(std::string_view& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const char letter = text[0];
    const auto width = fieldWidth(letter);
    // "h5" has one character where two are needed, so nothing is read and `text` is unchanged.
    if (!width || text.size() < 1 + *width) {
        return std::nullopt;
    }
    const std::string_view value = text.substr(1, *width);
    WeatherField field{letter, std::nullopt};
    if (!isLeftOut(value)) {
        field.value = readWholeNumber(value);
        // "t-07" reads as -7, but "c-10" ends the reading.
        if (!field.value || (*field.value < 0 && letter != 't')) {
            return std::nullopt;
        }
    }
    // Moved only after every check passes, so a bad field leaves `text` at its letter.
    text.remove_prefix(1 + *width);
    return field;
}

} // namespace velmora::report_fields
