// The readers that report_details.cpp puts together, one per kind of field.
#pragma once

#include "core/aprs/report_details.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::report_fields {

inline bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool isBase91(char c) {
    return c >= '!' && c <= '{';
}

inline constexpr std::size_t kCompressedPositionLength = 13; // "/YYYYXXXXScsT"

// A compressed position at the start of `text`: a symbol table and eight base-91 digits.
[[nodiscard]] bool isCompressedPosition(std::string_view text);

// The number in `text`, all decimal digits after an optional "-"; nothing for anything else.
[[nodiscard]] std::optional<int> readWholeNumber(std::string_view text);

// A degree value of a course or wind: 1 to 360 kept, 0 (no course) and the rest dropped.
[[nodiscard]] std::optional<int> courseFrom(std::optional<int> degrees);

// Takes "/A=nnnnnn" (feet, maybe negative) and a "!DAO!" precision extension out of `comment`.
void takeCommentAltitude(std::string& comment, ReportDetails& details);
void takeDaoExtension(std::string& comment);
// Takes "|ssaabb..|" base-91 telemetry out of `comment`.
void takeBase91Telemetry(std::string& comment);

// Reads "gNNN tNNN rNNN ..." weather fields at the start of `text` into `weather` and returns
// what follows them. `windLetters` reads "cNNN sNNN" as the wind, as positionless reports send
// it; otherwise "s" is snowfall.
[[nodiscard]] std::string_view readWeatherFields(std::string_view text, WeatherReadings& weather,
                                                 bool windLetters);

// "$ULTW" followed by the Peet Bros Ultimeter fields, four hex digits each.
[[nodiscard]] bool readUltimeter(std::string_view info, WeatherReadings& weather);

// A Mic-E report: speed and course from the information field, the comment after the symbol.
void readMicEDetails(std::string_view info, ReportDetails& details);

} // namespace velmora::report_fields
