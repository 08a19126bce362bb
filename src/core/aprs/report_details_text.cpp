// The details of a report in words, metric beside imperial where both are in use. Each line is
// built in place: the decoder words every report it reads.
#include "core/aprs/fixed_text.h"
#include "core/aprs/report_details.h"

#include <cmath>

namespace velmora {

using aprs_detail::LineWriter;

namespace {

constexpr double kKmhPerKnot = 1.852;
constexpr double kKmhPerMph = 1.609344;
constexpr double kMetresPerFoot = 0.3048;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kInHgPerHpa = 0.0295300;

// A whole number with thousands separated by commas: "1,234", "-12".
LineWriter& withThousands(LineWriter& line, long value) {
    // 24 bytes hold any long with its sign, so to_chars always fits.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const char* first = digits;
    if (*first == '-') {
        line.text("-");
        ++first;
    }
    // `left` counts the digits from `at` to the end, and a comma goes before each digit whose
    // remaining count is a multiple of three. For example, 1234567 becomes "1,234,567".
    auto left = end - first;
    for (const char* at = first; at != end; ++at, --left) {
        if (at != first && left % 3 == 0) {
            line.text(",");
        }
        line.text(std::string_view(at, 1));
    }
    return line;
}

void add(std::vector<std::string>& lines, const LineWriter& line) {
    lines.emplace_back(line.view());
}

// Course and speed share one line, and speed is prefixed "Speed " only when no course came first.
// With neither present, no line is added.
void addCourseAndSpeed(const ReportDetails& details, std::vector<std::string>& lines) {
    LineWriter line;
    if (details.courseDegrees) {
        line.text("Course ").whole(*details.courseDegrees).text("°");
    }
    if (details.speedKnots) {
        const double knots = *details.speedKnots;
        // Kilometres per hour come first, with knots in brackets: 10 knots is written as 18.52
        // with no decimals, then 10.
        line.text(line.empty() ? "Speed " : ", speed ")
            .fixed(knots * kKmhPerKnot, 0)
            .text(" km/h (")
            .fixed(knots, 0)
            .text(" knots)");
    }
    if (!line.empty()) {
        add(lines, line);
    }
}

void addAltitude(int feet, std::vector<std::string>& lines) {
    LineWriter line;
    // The metres are rounded with lround, so 1234 ft gives 376.1, written as "376 m".
    withThousands(line.text("Altitude "), feet).text(" ft (");
    withThousands(line, std::lround(feet * kMetresPerFoot)).text(" m)");
    add(lines, line);
}

void addRange(double miles, std::vector<std::string>& lines) {
    LineWriter line;
    // Miles use the same factor as mph to km/h.
    line.text("Range ").fixed(miles, 0).text(" miles (").fixed(miles * kKmhPerMph, 0).text(" km)");
    add(lines, line);
}

void addPowerHeightGain(const PowerHeightGain& phg, std::vector<std::string>& lines) {
    LineWriter line;
    // Only the height in feet gets thousands separators; power, metres and gain are written
    // plainly.
    withThousands(line.text("Power ").whole(phg.powerWatts).text(" W, antenna "),
                  phg.antennaHeightFeet)
        .text(" ft (")
        .whole(std::lround(phg.antennaHeightFeet * kMetresPerFoot))
        .text(" m), gain ")
        .whole(phg.antennaGainDb)
        .text(" dB, ");
    if (phg.directivityDegrees) {
        line.text("directed to ").whole(*phg.directivityDegrees).text("°");
    } else {
        line.text("omni");
    }
    add(lines, line);
}

LineWriter& mphWithKmh(LineWriter& line, double mph) {
    return line.fixed(mph, 0).text(" mph (").fixed(mph * kKmhPerMph, 0).text(" km/h)");
}

bool hasWind(const WeatherReadings& weather) {
    return weather.windDirectionDegrees || weather.windSpeedMph || weather.windGustMph;
}

// Called only when hasWind is true, so the line always has at least one reading after "Wind".
void addWind(const WeatherReadings& weather, std::vector<std::string>& lines) {
    LineWriter line;
    line.text("Wind");
    if (weather.windDirectionDegrees) {
        line.text(" from ").whole(*weather.windDirectionDegrees).text("°");
    }
    if (weather.windSpeedMph) {
        mphWithKmh(line.text(" at "), *weather.windSpeedMph);
    }
    if (weather.windGustMph) {
        // With no direction or speed before it, a lone gust reads "Wind gusts 12 mph (…)" rather
        // than starting with a comma.
        mphWithKmh(line.text(line.view() == "Wind" ? " gusts " : ", gusts "), *weather.windGustMph);
    }
    add(lines, line);
}

void addTemperature(double fahrenheit, std::vector<std::string>& lines) {
    LineWriter line;
    line.text("Temperature ")
        .fixed(fahrenheit, 0)
        .text(" °F (")
        .fixed((fahrenheit - 32.0) * 5.0 / 9.0, 1)
        .text(" °C)");
    add(lines, line);
}

void addRain(const WeatherReadings& weather, std::vector<std::string>& lines) {
    LineWriter line;
    // Each rain total that is present is appended to one shared line, and only the first carries
    // "Rain ". With none present, no line is added.
    const auto part = [&line](const std::optional<double>& inches, std::string_view when) {
        if (inches) {
            line.text(line.empty() ? "Rain " : ", ")
                .fixed(*inches, 2)
                .text(" in (")
                .fixed(*inches * kMillimetresPerInch, 1)
                .text(" mm) ")
                .text(when);
        }
    };
    part(weather.rainLastHourInches, "last hour");
    part(weather.rainLast24HoursInches, "last 24 hours");
    part(weather.rainSinceMidnightInches, "since midnight");
    if (!line.empty()) {
        add(lines, line);
    }
}

void addHumidity(int percent, std::vector<std::string>& lines) {
    LineWriter line;
    line.text("Humidity ").whole(percent).text(" %");
    add(lines, line);
}

void addPressure(double hpa, std::vector<std::string>& lines) {
    LineWriter line;
    line.text("Pressure ").fixed(hpa, 1).text(" hPa (").fixed(hpa * kInHgPerHpa, 2).text(" inHg)");
    add(lines, line);
}

// Lines come in a fixed order: wind, temperature, rain, humidity, pressure.
void describeWeather(const WeatherReadings& weather, std::vector<std::string>& lines) {
    if (hasWind(weather)) {
        addWind(weather, lines);
    }
    if (weather.temperatureFahrenheit) {
        addTemperature(*weather.temperatureFahrenheit, lines);
    }
    addRain(weather, lines);
    if (weather.humidityPercent) {
        addHumidity(*weather.humidityPercent, lines);
    }
    if (weather.pressureHpa) {
        addPressure(*weather.pressureHpa, lines);
    }
}

// The degree sign as one byte (Latin-1), as the air texts around it are read.
constexpr std::string_view kDegreeByte = "\xB0";

// "wind 270° 4 mph gust 12": the gust in the unit of the speed before it.
void briefWind(LineWriter& text, const WeatherReadings& weather) {
    text.text("wind");
    if (weather.windDirectionDegrees) {
        text.text(" ").whole(*weather.windDirectionDegrees).text(kDegreeByte);
    }
    if (weather.windSpeedMph) {
        text.text(" ").fixed(*weather.windSpeedMph, 0).text(" mph");
    }
    // The gust carries its own "mph" only when no speed was written before it; the brief form
    // never adds km/h.
    if (weather.windGustMph) {
        text.text(" gust ").fixed(*weather.windGustMph, 0);
        if (!weather.windSpeedMph) {
            text.text(" mph");
        }
    }
}

// Starts the next part of a list joined by ", ".
LineWriter& nextPart(LineWriter& text) {
    return text.empty() ? text : text.text(", ");
}

// What a glance at a weather station wants: temperature, wind, rain falling, pressure, humidity.
void briefWeather(LineWriter& text, const WeatherReadings& weather) {
    // Celsius is rounded to a whole number: 61 °F gives 16.1, written as "16 °C".
    if (weather.temperatureFahrenheit) {
        text.whole(std::lround((*weather.temperatureFahrenheit - 32.0) * 5.0 / 9.0))
            .text(" ")
            .text(kDegreeByte)
            .text("C");
    }
    if (hasWind(weather)) {
        briefWind(nextPart(text), weather);
    }
    // Only rain in the last hour that is above zero is shown; the longer totals are left out of
    // the brief form.
    if (weather.rainLastHourInches && *weather.rainLastHourInches > 0) {
        nextPart(text)
            .text("rain ")
            .fixed(*weather.rainLastHourInches * kMillimetresPerInch, 1)
            .text(" mm/h");
    }
    if (weather.pressureHpa) {
        nextPart(text).fixed(*weather.pressureHpa, 1).text(" hPa");
    }
    if (weather.humidityPercent) {
        nextPart(text).whole(*weather.humidityPercent).text(" %");
    }
}

// Without the spaces, tabs and line ends around it.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view withoutSpaceAround(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

// The free text is trimmed, and a leading "/" is dropped before trimming again. For example, " /
// Hello " becomes "Hello".
void writeShownComment(const ReportDetails& details, std::string& shown) {
    std::string_view free = withoutSpaceAround(details.comment);
    if (free.starts_with('/')) {
        free = withoutSpaceAround(free.substr(1));
    }
    LineWriter weather;
    briefWeather(weather, details.weather);
    // assign overwrites whatever `shown` held before, keeping its buffer.
    shown.assign(weather.view());
    // "; " is written only when both the weather summary and the free text are non-empty.
    if (!weather.empty() && !free.empty()) {
        shown.append("; ");
    }
    shown.append(free);
}

std::string shownComment(const ReportDetails& details) {
    std::string shown;
    writeShownComment(details, shown);
    return shown;
}

// Lines are appended after any already in `lines`, in the order course/speed, altitude, range,
// PHG, then weather.
void appendReportDetailLines(const ReportDetails& details, std::vector<std::string>& lines) {
    addCourseAndSpeed(details, lines);
    if (details.altitudeFeet) {
        addAltitude(*details.altitudeFeet, lines);
    }
    if (details.rangeMiles) {
        addRange(*details.rangeMiles, lines);
    }
    if (details.powerHeightGain) {
        addPowerHeightGain(*details.powerHeightGain, lines);
    }
    describeWeather(details.weather, lines);
}

std::vector<std::string> describeReportDetails(const ReportDetails& details) {
    std::vector<std::string> lines;
    appendReportDetailLines(details, lines);
    return lines;
}

} // namespace velmora
