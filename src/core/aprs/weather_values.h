// A weather station's readings as numbers, in the units the station sends them, read from a
// positionless weather report ("_MMDDHHMM...") or from a position report with the weather
// symbol "_". A reading the station left out ("..." or blanks) is absent, never zero.
#pragma once

#include <optional>
#include <string_view>

namespace velmora {

struct WeatherValues {
    std::optional<int> windDirectionDegrees{}; // where the wind blows from, 0 to 360
    std::optional<double> windSpeedMph{};      // sustained; a compressed position gives tenths
    std::optional<int> windGustMph{};          // peak of the last minutes
    std::optional<int> temperatureFahrenheit{};
    std::optional<int> rainLastHourHundredthsInch{};
    std::optional<int> rainLast24HoursHundredthsInch{};
    std::optional<int> rainSinceMidnightHundredthsInch{};
    std::optional<int> humidityPercent{};   // 1 to 100
    std::optional<int> pressureTenthsHpa{}; // at sea level
    std::optional<int> luminosityWattsPerSquareMetre{};
    std::optional<int> snowInches{}; // in the last 24 hours
    bool operator==(const WeatherValues&) const = default;
};

// `info` is the information field from its data type character on. Nothing when it is neither
// a positionless weather report nor a position (report, object or item) with the weather
// symbol, or when it carries no reading. The free text after the readings is not read. Peet Bros
// "#W1" and "$ULTW" raw data are not weather reports here. Any bytes are accepted.
[[nodiscard]] std::optional<WeatherValues> readWeatherValues(std::string_view info);

} // namespace velmora
