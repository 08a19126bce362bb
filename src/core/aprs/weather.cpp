// Weather readings: the lettered fields of an APRS weather report and the Peet Bros Ultimeter's
// hex fields.
#include "core/aprs/report_details_fields.h"

#include <array>
#include <cmath>

namespace velmora::report_fields {

namespace {

struct WeatherField {
    char letter;
    std::size_t width;
};

constexpr std::array kWeatherFields{
    WeatherField{'c', 3}, WeatherField{'s', 3}, WeatherField{'g', 3}, WeatherField{'t', 3},
    WeatherField{'r', 3}, WeatherField{'p', 3}, WeatherField{'P', 3}, WeatherField{'h', 2},
    WeatherField{'b', 5}, WeatherField{'L', 3}, WeatherField{'l', 3}, WeatherField{'#', 3}};

std::optional<std::size_t> weatherFieldWidth(char letter) {
    for (const auto& field : kWeatherFields) {
        if (field.letter == letter) {
            return field.width;
        }
    }
    return std::nullopt;
}

bool isLeftOut(std::string_view value) {
    for (const char c : value) {
        if (c != '.' && c != ' ') {
            return false;
        }
    }
    return true;
}

void storeWeatherValue(char letter, int value, WeatherReadings& weather, bool& windSpeedRead,
                       bool windLetters) {
    switch (letter) {
    case 'c':
        weather.windDirectionDegrees =
            value >= 0 && value <= 360 ? std::optional(value) : std::nullopt;
        break;
    case 's':
        if (windLetters && !windSpeedRead && value >= 0) {
            weather.windSpeedMph = value;
        }
        windSpeedRead = true;
        break;
    case 'g':
        if (value >= 0) {
            weather.windGustMph = value;
        }
        break;
    case 't':
        weather.temperatureFahrenheit = value;
        break;
    case 'r':
        weather.rainLastHourInches = value / 100.0;
        break;
    case 'p':
        weather.rainLast24HoursInches = value / 100.0;
        break;
    case 'P':
        weather.rainSinceMidnightInches = value / 100.0;
        break;
    case 'h':
        weather.humidityPercent = value == 0 ? 100 : value;
        break;
    case 'b':
        weather.pressureHpa = value / 10.0;
        break;
    default:
        break; // luminosity and raw rain counts are read past
    }
}

// Rain and pressure are never negative; only the temperature has a sign.
bool isValidWeatherValue(char letter, int value) {
    return value >= 0 || letter == 't';
}

} // namespace

std::string_view readWeatherFields(std::string_view text, WeatherReadings& weather,
                                   bool windLetters) {
    bool windSpeedRead = !windLetters;
    while (!text.empty()) {
        const auto width = weatherFieldWidth(text[0]);
        if (!width || text.size() < 1 + *width) {
            break;
        }
        const char letter = text[0];
        const std::string_view value = text.substr(1, *width);
        if (isLeftOut(value)) {
            windSpeedRead = windSpeedRead || letter == 's';
        } else if (const auto number = readWholeNumber(value);
                   number && isValidWeatherValue(letter, *number)) {
            storeWeatherValue(letter, *number, weather, windSpeedRead, windLetters);
        } else {
            break;
        }
        text.remove_prefix(1 + *width);
    }
    return text;
}

namespace {

constexpr double kMphPerKmh = 0.621371;

// Four hex digits, as an unsigned number; nothing for "----" or anything else.
std::optional<int> readUltimeterField(std::string_view info, std::size_t index) {
    const std::size_t at = 5 + index * 4;
    if (info.size() < at + 4) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : info.substr(at, 4)) {
        int digit = 0;
        if (isDecimalDigit(c)) {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return value;
}

int signedSixteenBits(int value) {
    return value >= 0x8000 ? value - 0x10000 : value;
}

} // namespace

// The fields, four hex digits each: wind peak (0.1 km/h), its direction (0-255 for a turn),
// temperature (0.1 °F, signed), long-term rain (0.01 in), pressure (0.1 hPa), pressure change,
// two words of pressure correction, humidity (0.1 %), day of year, minute of day, today's rain
// (0.01 in) and the one-minute average wind (0.1 km/h).
bool readUltimeter(std::string_view info, WeatherReadings& weather) {
    if (!info.starts_with("$ULTW")) {
        return false;
    }
    if (const auto peak = readUltimeterField(info, 0)) {
        weather.windGustMph = *peak / 10.0 * kMphPerKmh;
    }
    if (const auto direction = readUltimeterField(info, 1); direction && *direction <= 255) {
        weather.windDirectionDegrees = static_cast<int>(std::lround(*direction * 360.0 / 256.0));
    }
    if (const auto temperature = readUltimeterField(info, 2)) {
        weather.temperatureFahrenheit = signedSixteenBits(*temperature) / 10.0;
    }
    if (const auto pressure = readUltimeterField(info, 4)) {
        weather.pressureHpa = *pressure / 10.0;
    }
    if (const auto humidity = readUltimeterField(info, 8)) {
        const auto percent = static_cast<int>(std::lround(*humidity / 10.0));
        if (percent >= 1 && percent <= 100) {
            weather.humidityPercent = percent;
        }
    }
    if (const auto rain = readUltimeterField(info, 11)) {
        weather.rainSinceMidnightInches = *rain / 100.0;
    }
    if (const auto average = readUltimeterField(info, 12)) {
        weather.windSpeedMph = *average / 10.0 * kMphPerKmh;
    }
    return true;
}

} // namespace velmora::report_fields
