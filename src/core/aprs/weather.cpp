// Weather readings: the lettered fields of an APRS weather report and the Peet Bros Ultimeter's
// hex fields.
#include "core/aprs/report_details_fields.h"
#include "core/aprs/weather_fields.h"

#include <array>
#include <cmath>

namespace velmora::report_fields {

namespace {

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

} // namespace

std::string_view readWeatherFields(std::string_view text, WeatherReadings& weather,
                                   bool windLetters) {
    bool windSpeedRead = !windLetters;
    while (const auto field = nextWeatherField(text)) {
        if (field->value) {
            storeWeatherValue(field->letter, *field->value, weather, windSpeedRead, windLetters);
        } else {
            windSpeedRead = windSpeedRead || field->letter == 's';
        }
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
