// Any bytes as an information field read for weather values: nothing throws, and every reading
// lies in the range its field can hold.
#include "core/aprs/weather_values.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

void expectWithin(const std::optional<int>& value, int lowest, int highest) {
    if (value && (*value < lowest || *value > highest)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view info(reinterpret_cast<const char*>(data), size);
    const auto values = velmora::readWeatherValues(info);
    if (!values) {
        return 0;
    }
    if (*values == velmora::WeatherValues{}) {
        std::abort(); // a report without readings is none
    }
    expectWithin(values->windDirectionDegrees, 0, 360);
    expectWithin(values->windGustMph, 0, 999);
    expectWithin(values->temperatureFahrenheit, -99, 999);
    expectWithin(values->humidityPercent, 1, 100);
    expectWithin(values->pressureTenthsHpa, 0, 99999);
    expectWithin(values->luminosityWattsPerSquareMetre, 0, 1999);
    expectWithin(values->snowInches, 0, 999);
    for (const auto& rain :
         {values->rainLastHourHundredthsInch, values->rainLast24HoursHundredthsInch,
          values->rainSinceMidnightHundredthsInch}) {
        expectWithin(rain, 0, 999);
    }
    // A compressed position gives up to 1.08^90 - 1 knots.
    if (values->windSpeedMph && (*values->windSpeedMph < 0.0 || *values->windSpeedMph > 1200.0)) {
        std::abort();
    }
    return 0;
}
