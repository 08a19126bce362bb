// Weather readings as numbers, from the positionless report and from positions with the weather
// symbol.
#include "core/aprs/weather_values.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Builds a WeatherValues with only the three wind fields set, so every other reading starts
// absent. Speed is a double because wind taken from a compressed position need not be whole mph.
WeatherValues wind(std::optional<int> direction, std::optional<double> speed,
                   std::optional<int> gust) {
    WeatherValues values;
    values.windDirectionDegrees = direction;
    values.windSpeedMph = speed;
    values.windGustMph = gust;
    return values;
}

// The same readings must come out of the lettered positionless form, a plain position, a
// timestamped position, a position in the lettered form, an object and an item. "l234" with a
// lower-case l is luminosity 1234, while "L456" is 456.
TEST(WeatherValues, ReadsEveryFieldOfEachForm) {
    WeatherValues full = wind(220, 4, 5);
    full.temperatureFahrenheit = 77;
    full.rainLastHourHundredthsInch = 1;
    full.rainLast24HoursHundredthsInch = 12;
    full.rainSinceMidnightHundredthsInch = 123;
    full.humidityPercent = 50;
    full.pressureTenthsHpa = 9900;
    full.luminosityWattsPerSquareMetre = 456;
    WeatherValues bright = full;
    bright.luminosityWattsPerSquareMetre = 1234;
    WeatherValues snowy = wind(90, 10, std::nullopt);
    // "t-07" gives a negative temperature, -7 °F.
    snowy.temperatureFahrenheit = -7;
    snowy.snowInches = 3;
    WeatherValues fromCompressed = wind(88, 41.7, std::nullopt); // 36.2 kn
    fromCompressed.temperatureFahrenheit = 43;

    // Rows pair an info text with the expected values; each is traced on failure.
    const struct {
        const char* info;
        WeatherValues expected;
    } cases[] = {
        {"_10090556c220s004g005t077r001p012P123h50b09900L456wRSW", full},
        {"_10090556c220s004g005t077r001p012P123h50b09900l234", bright},
        {"!4903.50N/07201.75W_220/004g005t077r001p012P123h50b09900L456", full},
        {"@092345z4903.50N/07201.75W_220/004g005t077r001p012P123h50b09900L456Davis", full},
        {"=4903.50N/07201.75W_c220s004g005t077r001p012P123h50b09900L456", full},
        {";WXSITE   *092345z4903.50N/07201.75W_220/004g005t077r001p012P123h50b09900L456", full},
        {")WX1!4903.50N/07201.75W_220/004g005t077r001p012P123h50b09900L456", full},
        // "s" after the wind is snowfall; in the lettered form the second "s" is.
        {"!4903.50N/07201.75W_090/010t-07s003", snowy},
        {"_10090556c090s010t-07s003", snowy},
        // The wind of a compressed position is in its course and speed bytes.
        {"!/5L!!<*e7_7P[t043", fromCompressed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info);
        EXPECT_EQ(readWeatherValues(c.info), c.expected);
    }
}

// A field filled with blanks or dots is absent, not zero. The one exception in value is "h00",
// which stands for 100 % humidity.
TEST(WeatherValues, LeavesMissingValuesAbsent) {
    WeatherValues humid;
    humid.humidityPercent = 100;
    WeatherValues cold;
    cold.temperatureFahrenheit = -12;
    WeatherValues noWind;
    noWind.temperatureFahrenheit = 3;
    // Only the direction is known here, so speed and gust stay absent while the pressure that
    // follows is still read.
    WeatherValues someWind = wind(180, std::nullopt, std::nullopt);
    someWind.pressureTenthsHpa = 10132;

    const struct {
        const char* info;
        WeatherValues expected;
    } cases[] = {
        {"_10090556c   s   g   t   h00", humid},
        {"!4903.50N/07201.75W_.../...g...t-12", cold},
        {"!4903.50N/07201.75W_   /   g   t003", noWind},
        {"@241715z5256.12n/00126.19w_.../...t003", noWind}, // hemispheres in lower case
        {"!4903.50N/07201.75W_180/...b10132", someWind},
        // The comment after the readings is not read, even where it looks like a field.
        {"!4903.50N/07201.75W_.../...t-12 Home t099 h50", cold},
        {"_10090556t-12xh50", cold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info);
        EXPECT_EQ(readWeatherValues(c.info), c.expected);
    }
}

// Every text here must give nullopt and not an empty WeatherValues: a position with a symbol other
// than weather, other packet types, the empty text, and headers cut off before any position.
TEST(WeatherValues, OtherReportsHaveNone) {
    for (const char* info : {
             "!4903.50N/07201.75W>220/004g005t077", // another symbol
             "/5L!!<*e7>7P[",                       // compressed, another symbol
             "#W1",
             "$ULTW0000000001FF000427C70002CCD30001026E003A050F00040000",
             ":N0CALL   :t077 h50",
             "",
             "!",
             "@092345z",
             ";WXSITE",
             ")WX1",
         }) {
        SCOPED_TRACE(info);
        EXPECT_EQ(readWeatherValues(info), std::nullopt);
    }
}

} // namespace
} // namespace velmora
