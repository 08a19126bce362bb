// The questions asked while a route is clicked on the WayPoint map.
#include "core/route/route_building.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace velmora {

namespace {

// Strips only blanks and tabs from both ends; an answer of nothing but blanks gives an empty view,
// which travellingMinutes then refuses.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

std::string travellingTimePrompt(const std::string& from, const std::string& to) {
    // The CR splits the question from "in minutes", so the prompt shows them on two lines.
    return "Normal travelling time from " + from + " to " + to + "\rin minutes";
}

std::optional<std::int16_t> travellingMinutes(const std::string& answer) {
    std::string_view text = trimmed(answer);
    // from_chars refuses a leading '+', so one is stripped here: "+12" gives 12. "++5" still
    // fails, and a '-' is parsed, then refused by the range check.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "12abc". isfinite refuses "inf" and "nan", which
    // from_chars accepts.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    const double minutes = std::nearbyint(value); // the default rounding: halves to even
    // The range is checked after rounding: 0.5 rounds to 0 and is refused, 1.5 gives 2, and
    // 32767.5 gives 32768 and is refused.
    if (minutes < 1 || minutes > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(minutes);
}

std::optional<std::int16_t> askTravellingTime(Prompt& prompt, const std::string& from,
                                              const std::string& to) {
    const std::string question = travellingTimePrompt(from, to);
    // An unusable answer repeats the same question with the default "5" and no message, until the
    // user gives a usable answer or stops.
    for (;;) {
        const std::optional<std::string> answer =
            prompt.askText(question, "", kTravellingTimeDefault);
        // A cancelled prompt and an empty answer both end the question without a time.
        if (!answer || answer->empty()) {
            return std::nullopt;
        }
        if (const auto minutes = travellingMinutes(*answer)) {
            return minutes;
        }
    }
}

} // namespace velmora
