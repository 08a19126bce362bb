// Any bytes as a destination and an information field through readReportDetails: every value
// read lies in its range, the words for it can be made and the shown comment is trimmed.
#include "core/aprs/report_details.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace velmora;

// An absent value passes. A present one must be finite and inside the closed range, so NaN or
// infinity from a parse fails even when the bounds are wide.
bool within(const std::optional<double>& value, double low, double high) {
    return !value || (std::isfinite(*value) && *value >= low && *value <= high);
}

// Integer counterpart of the check above. Absent passes; a present value must lie between both
// bounds, inclusive.
bool within(const std::optional<int>& value, int low, int high) {
    return !value || (*value >= low && *value <= high);
}

// An absent PHG passes. A present one needs every fixed field inside its bounds, and a directivity
// that may be absent but, if given, is from 45 to 360.
bool isPowerHeightGainInRange(const std::optional<PowerHeightGain>& phg) {
    return !phg || (phg->powerWatts >= 0 && phg->powerWatts <= 81 && phg->antennaHeightFeet >= 10 &&
                    phg->antennaHeightFeet <= 5120 && phg->antennaGainDb >= 0 &&
                    phg->antennaGainDb <= 9 && within(phg->directivityDegrees, 45, 360));
}

// Each weather field is optional and is checked on its own, so any mix of absent readings passes
// as long as each present one fits.
bool isWeatherInRange(const WeatherReadings& weather) {
    return within(weather.windDirectionDegrees, 0, 360) &&
           within(weather.windSpeedMph, 0.0, 5000.0) && within(weather.windGustMph, 0.0, 5000.0) &&
           within(weather.temperatureFahrenheit, -3300.0, 3300.0) &&
           within(weather.rainLastHourInches, 0.0, 9.99) &&
           within(weather.rainLast24HoursInches, 0.0, 9.99) &&
           within(weather.rainSinceMidnightInches, 0.0, 655.35) &&
           within(weather.humidityPercent, 1, 100) && within(weather.pressureHpa, 0.0, 9999.9);
}

// The shown comment is cut from the information field, so it can never be longer than `info`. The
// other bounds cover every numeric field readReportDetails fills.
bool isInRange(const ReportDetails& details, std::string_view info) {
    return within(details.speedKnots, 0.0, 1e6) && within(details.courseDegrees, 1, 360) &&
           within(details.altitudeFeet, -999999, 1 << 30) && within(details.rangeMiles, 0.0, 1e6) &&
           isPowerHeightGainInRange(details.powerHeightGain) && isWeatherInRange(details.weather) &&
           details.comment.size() <= info.size();
}

} // namespace

// The first byte gives the length of the destination that follows it; the rest is the
// information field.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // There is no first byte to split on, so the input has nothing to test.
    if (size == 0) {
        return 0;
    }
    // The first byte only sets the split and is never part of the destination or the information
    // field.
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    // The destination is 0 to 9 bytes long, capped by what is left. For example, data[0] = 23 with
    // 5 bytes left gives 3; with only 2 bytes left it gives 2.
    const std::size_t split = std::min<std::size_t>(data[0] % 10, bytes.size());
    const std::string_view destination = bytes.substr(0, split);
    const std::string_view info = bytes.substr(split);
    const ReportDetails details = readReportDetails(info, destination);
    if (!isInRange(details, info)) {
        std::abort();
    }
    // Each line describeReportDetails returns for a valid result must carry text. An empty line
    // aborts the run.
    for (const auto& line : describeReportDetails(details)) {
        if (line.empty()) {
            std::abort();
        }
    }
    const std::string shown = shownComment(details);
    // Both ends are checked only when the comment has text, because front() and back() are
    // undefined on an empty string.
    if (!shown.empty() && (shown.front() == ' ' || shown.back() == ' ')) {
        std::abort();
    }
    return 0;
}
