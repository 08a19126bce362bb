// Wind speeds of the readings in short, in the units chosen.
#include "core/aprs/weather_words.h"

#include <cmath>
#include <regex>

namespace velmora {

namespace {

constexpr double kKmhPerMph = 1.609344;
constexpr std::size_t kLongestComment = 4096; // more is no comment from the air

// The readings come first, "16 °C, wind 270° 4 mph gust 12, ..." (the degree sign a Latin-1
// byte), then "; " and the free text. Only a wind worded so, first or after the temperature,
// is taken for readings.
const std::regex& windOfReadings() {
    static const std::regex wind("^(-?[0-9]{1,5} \xB0"
                                 "C, )?wind( [0-9]{1,3}\xB0)?(?: ([0-9]{1,5}) mph)?"
                                 "(?: gust ([0-9]{1,5})( mph)?)?(, |; |$)");
    return wind;
}

std::string kmh(const std::string& mph) {
    return std::to_string(std::lround(std::stod(mph) * kKmhPerMph));
}

} // namespace

std::string commentInUnits(const std::string& comment, DistanceUnits units) {
    std::smatch wind;
    if (units == DistanceUnits::Miles || comment.size() > kLongestComment ||
        !std::regex_search(comment, wind, windOfReadings()) ||
        (!wind[3].matched && !wind[4].matched)) {
        return comment;
    }
    std::string text = wind[1].str() + "wind" + wind[2].str();
    if (wind[3].matched) {
        text += " " + kmh(wind[3].str()) + " km/h";
    }
    if (wind[4].matched) {
        text += " gust " + kmh(wind[4].str()) + (wind[3].matched ? "" : " km/h");
    }
    return text + wind[6].str() + wind.suffix().str();
}

} // namespace velmora
