// Where a weather report keeps its readings, and the readings as numbers.
#include "core/aprs/weather_values.h"

#include "core/aprs/report_details_fields.h"
#include "core/aprs/weather_fields.h"

#include <cmath>
#include <cstddef>

namespace velmora {

using namespace report_fields;

namespace {

constexpr std::size_t kUncompressedLength = 19; // "DDMM.mmN/DDDMM.mmW_"
constexpr std::size_t kTimeLength = 7;          // "DDHHMMz"
constexpr double kMphPerKnot = 1.150779;

bool isOneOf(char c, std::string_view letters) {
    return letters.find(c) != std::string_view::npos;
}

// The hemispheres in either case, as the position decoder takes them.
bool isUncompressedPosition(std::string_view text) {
    return text.size() >= kUncompressedLength && isDecimalDigit(text[0]) &&
           isOneOf(text[7], "NSns") && isOneOf(text[17], "EWew");
}

// The position of a report, object or item: from its latitude on. Empty for other reports.
std::string_view positionOf(std::string_view info) {
    switch (info.empty() ? '\0' : info[0]) {
    case '!':
    case '=':
        return info.substr(1);
    case '/':
    case '@':
        return info.size() > 1 + kTimeLength ? info.substr(1 + kTimeLength) : std::string_view{};
    case ';': // ";NAME_____*DDHHMMz"
        return info.size() > 11 + kTimeLength ? info.substr(11 + kTimeLength) : std::string_view{};
    case ')': // ")NAME!" or ")NAME_", a name of 3 to 9 characters
        for (std::size_t end = 4; end <= 10 && end < info.size(); ++end) {
            if (info[end] == '!' || info[end] == '_') {
                return info.substr(end + 1);
            }
        }
        return {};
    default:
        return {};
    }
}

// Three digits, or "..." / blanks for a value left out.
bool readThreeDigits(std::string_view text, std::optional<int>& value) {
    if (text == "..." || text == "   ") {
        return true;
    }
    value = readWholeNumber(text);
    return value && *value >= 0;
}

// Reads the lettered fields into `values`. With `windLetters` the first "s" is the wind speed
// ("c220s004...") and a later one the snowfall; otherwise every "s" is the snowfall.
void readFields(std::string_view text, bool windLetters, WeatherValues& values) {
    bool windSpeedRead = !windLetters;
    while (const auto field = nextWeatherField(text)) {
        const std::optional<int> value = field->value;
        switch (field->letter) {
        case 'c':
            values.windDirectionDegrees = value && *value <= 360 ? value : std::nullopt;
            break;
        case 's':
            if (windSpeedRead) {
                values.snowInches = value;
            } else if (value) {
                values.windSpeedMph = *value;
            }
            windSpeedRead = true;
            break;
        case 'g':
            values.windGustMph = value;
            break;
        case 't':
            values.temperatureFahrenheit = value;
            break;
        case 'r':
            values.rainLastHourHundredthsInch = value;
            break;
        case 'p':
            values.rainLast24HoursHundredthsInch = value;
            break;
        case 'P':
            values.rainSinceMidnightHundredthsInch = value;
            break;
        case 'h':
            values.humidityPercent = value && *value == 0 ? 100 : value;
            break;
        case 'b':
            values.pressureTenthsHpa = value;
            break;
        case 'L':
            values.luminosityWattsPerSquareMetre = value;
            break;
        case 'l':
            values.luminosityWattsPerSquareMetre =
                value ? std::optional(*value + 1000) : std::nullopt;
            break;
        default:
            break;
        }
    }
}

// After the symbol of an uncompressed position: "ddd/sss" then the other fields, or all of
// them lettered.
WeatherValues readAfterSymbol(std::string_view rest) {
    WeatherValues values;
    std::optional<int> direction;
    std::optional<int> speed;
    if (rest.size() >= 7 && rest[3] == '/' && readThreeDigits(rest.substr(0, 3), direction) &&
        readThreeDigits(rest.substr(4, 3), speed)) {
        values.windDirectionDegrees = direction && *direction <= 360 ? direction : std::nullopt;
        if (speed) {
            values.windSpeedMph = *speed;
        }
        readFields(rest.substr(7), false, values);
    } else {
        readFields(rest, true, values);
    }
    return values;
}

// A compressed position's "cs" bytes hold the wind: direction in 4° steps and speed in knots.
WeatherValues readAfterCompressed(std::string_view position) {
    WeatherValues values;
    const char c = position[10];
    const char s = position[11];
    if (c != ' ' && c != '{' && isBase91(c) && isBase91(s)) {
        values.windDirectionDegrees = (c - '!') * 4;
        const double knots = std::pow(1.08, s - '!') - 1.0;
        values.windSpeedMph = std::round(knots * kMphPerKnot * 10.0) / 10.0;
    }
    readFields(position.substr(kCompressedPositionLength), false, values);
    return values;
}

// "_MMDDHHMM" then the lettered fields.
WeatherValues readPositionless(std::string_view info) {
    std::string_view rest = info.substr(1);
    if (rest.size() >= 8 && readWholeNumber(rest.substr(0, 8))) {
        rest.remove_prefix(8);
    }
    WeatherValues values;
    readFields(rest, true, values);
    return values;
}

} // namespace

std::optional<WeatherValues> readWeatherValues(std::string_view info) {
    std::optional<WeatherValues> values;
    const std::string_view position = positionOf(info);
    if (info.starts_with('_')) {
        values = readPositionless(info);
    } else if (isUncompressedPosition(position) && position[18] == '_') {
        values = readAfterSymbol(position.substr(kUncompressedLength));
    } else if (isCompressedPosition(position) && position[9] == '_') {
        values = readAfterCompressed(position);
    }
    return values == WeatherValues{} ? std::nullopt : values;
}

} // namespace velmora
