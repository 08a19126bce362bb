// The details of a report in words, metric beside imperial where both are in use.
#include "core/aprs/report_details.h"

#include <cmath>
#include <cstdio>

namespace velmora {

namespace {

constexpr double kKmhPerKnot = 1.852;
constexpr double kKmhPerMph = 1.609344;
constexpr double kMetresPerFoot = 0.3048;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kInHgPerHpa = 0.0295300;

// printf-style formatting into a string; the texts here are short.
template <typename... Values> std::string formatted(const char* pattern, Values... values) {
    char buffer[160];
    const int length = std::snprintf(buffer, sizeof buffer, pattern, values...);
    return std::string(buffer, length < 0 ? 0 : std::min<std::size_t>(length, sizeof buffer - 1));
}

// A whole number with thousands separated by commas: "1,234", "-12".
std::string withThousands(long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    for (auto at = static_cast<long>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return value < 0 ? "-" + digits : digits;
}

std::string courseAndSpeed(const ReportDetails& details) {
    std::string line;
    if (details.courseDegrees) {
        line = formatted("Course %d°", *details.courseDegrees);
    }
    if (details.speedKnots) {
        const double knots = *details.speedKnots;
        line += formatted(line.empty() ? "Speed %.0f km/h (%.0f knots)"
                                       : ", speed %.0f km/h (%.0f knots)",
                          knots * kKmhPerKnot, knots);
    }
    return line;
}

std::string altitude(int feet) {
    return "Altitude " + withThousands(feet) + " ft (" +
           withThousands(std::lround(feet * kMetresPerFoot)) + " m)";
}

std::string range(double miles) {
    return formatted("Range %.0f miles (%.0f km)", miles, miles * kKmhPerMph);
}

std::string powerHeightGain(const PowerHeightGain& phg) {
    std::string line =
        formatted("Power %d W, antenna %s ft (%ld m), gain %d dB, ", phg.powerWatts,
                  withThousands(phg.antennaHeightFeet).c_str(),
                  std::lround(phg.antennaHeightFeet * kMetresPerFoot), phg.antennaGainDb);
    return line + (phg.directivityDegrees ? formatted("directed to %d°", *phg.directivityDegrees)
                                          : std::string("omni"));
}

std::string mphWithKmh(double mph) {
    return formatted("%.0f mph (%.0f km/h)", mph, mph * kKmhPerMph);
}

std::string wind(const WeatherReadings& weather) {
    std::string line = "Wind";
    if (weather.windDirectionDegrees) {
        line += formatted(" from %d°", *weather.windDirectionDegrees);
    }
    if (weather.windSpeedMph) {
        line += " at " + mphWithKmh(*weather.windSpeedMph);
    }
    if (weather.windGustMph) {
        line += (line == "Wind" ? " gusts " : ", gusts ") + mphWithKmh(*weather.windGustMph);
    }
    return line;
}

std::string temperature(double fahrenheit) {
    return formatted("Temperature %.0f °F (%.1f °C)", fahrenheit, (fahrenheit - 32.0) * 5.0 / 9.0);
}

std::string rain(const WeatherReadings& weather) {
    std::string line;
    const auto add = [&line](const std::optional<double>& inches, const char* when) {
        if (inches) {
            line += formatted(line.empty() ? "Rain %.2f in (%.1f mm) %s" : ", %.2f in (%.1f mm) %s",
                              *inches, *inches * kMillimetresPerInch, when);
        }
    };
    add(weather.rainLastHourInches, "last hour");
    add(weather.rainLast24HoursInches, "last 24 hours");
    add(weather.rainSinceMidnightInches, "since midnight");
    return line;
}

void describeWeather(const WeatherReadings& weather, std::vector<std::string>& lines) {
    if (weather.windDirectionDegrees || weather.windSpeedMph || weather.windGustMph) {
        lines.push_back(wind(weather));
    }
    if (weather.temperatureFahrenheit) {
        lines.push_back(temperature(*weather.temperatureFahrenheit));
    }
    if (std::string line = rain(weather); !line.empty()) {
        lines.push_back(std::move(line));
    }
    if (weather.humidityPercent) {
        lines.push_back(formatted("Humidity %d %%", *weather.humidityPercent));
    }
    if (weather.pressureHpa) {
        lines.push_back(formatted("Pressure %.1f hPa (%.2f inHg)", *weather.pressureHpa,
                                  *weather.pressureHpa * kInHgPerHpa));
    }
}

// The degree sign as one byte (Latin-1), as the air texts around it are read.
constexpr const char* kDegreeByte = "\xB0";

// "wind 270° 4 mph gust 12": the gust in the unit of the speed before it.
std::string briefWind(const WeatherReadings& weather) {
    std::string text = "wind";
    if (weather.windDirectionDegrees) {
        text += formatted(" %d", *weather.windDirectionDegrees) + kDegreeByte;
    }
    if (weather.windSpeedMph) {
        text += formatted(" %.0f mph", *weather.windSpeedMph);
    }
    if (weather.windGustMph) {
        text +=
            formatted(weather.windSpeedMph ? " gust %.0f" : " gust %.0f mph", *weather.windGustMph);
    }
    return text;
}

// What a glance at a weather station wants: temperature, wind, rain falling, pressure, humidity.
std::string briefWeather(const WeatherReadings& weather) {
    std::vector<std::string> parts;
    if (weather.temperatureFahrenheit) {
        const long celsius = std::lround((*weather.temperatureFahrenheit - 32.0) * 5.0 / 9.0);
        parts.push_back(formatted("%ld ", celsius) + kDegreeByte + "C");
    }
    if (weather.windDirectionDegrees || weather.windSpeedMph || weather.windGustMph) {
        parts.push_back(briefWind(weather));
    }
    if (weather.rainLastHourInches && *weather.rainLastHourInches > 0) {
        parts.push_back(
            formatted("rain %.1f mm/h", *weather.rainLastHourInches * kMillimetresPerInch));
    }
    if (weather.pressureHpa) {
        parts.push_back(formatted("%.1f hPa", *weather.pressureHpa));
    }
    if (weather.humidityPercent) {
        parts.push_back(formatted("%d %%", *weather.humidityPercent));
    }
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : ", ") + part;
    }
    return text;
}

// Without the spaces, tabs and line ends around it.
std::string_view withoutSpaceAround(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = text.find_first_not_of(kSpace);
    return first == std::string_view::npos
               ? std::string_view{}
               : text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

} // namespace

std::string shownComment(const ReportDetails& details) {
    std::string_view free = withoutSpaceAround(details.comment);
    if (free.starts_with('/')) {
        free = withoutSpaceAround(free.substr(1));
    }
    const std::string weather = briefWeather(details.weather);
    if (weather.empty() || free.empty()) {
        return weather.empty() ? std::string(free) : weather;
    }
    return weather + "; " + std::string(free);
}

std::vector<std::string> describeReportDetails(const ReportDetails& details) {
    std::vector<std::string> lines;
    if (std::string line = courseAndSpeed(details); !line.empty()) {
        lines.push_back(std::move(line));
    }
    if (details.altitudeFeet) {
        lines.push_back(altitude(*details.altitudeFeet));
    }
    if (details.rangeMiles) {
        lines.push_back(range(*details.rangeMiles));
    }
    if (details.powerHeightGain) {
        lines.push_back(powerHeightGain(*details.powerHeightGain));
    }
    describeWeather(details.weather, lines);
    return lines;
}

} // namespace velmora
