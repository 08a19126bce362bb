// Reading traffic files: times, packets, and what is wrong with a line that is neither.
#include "core/replay/traffic_file.h"

#include "core/aprs/monitor_text.h"

#include <charconv>
#include <optional>

namespace velmora {
namespace {

// Only space and tab count as blanks here; a carriage return is stripped separately by trimmed().
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// "12" or "12.75": digits, then optionally a point and at least one digit.
bool isDecimal(std::string_view text) {
    // Leading digits are counted first. "12" passes, "12.75" passes, while ".5" (no digit before
    // the point), "12." (nothing after the point) and "1e5" all fail.
    std::size_t i = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    if (i == 0) {
        return false;
    }
    if (i == text.size()) {
        return true;
    }
    if (text[i] != '.' || i + 1 == text.size()) {
        return false;
    }
    for (++i; i < text.size(); ++i) {
        if (!isDigit(text[i])) {
            return false;
        }
    }
    return true;
}

// Trailing carriage returns are stripped along with blanks, so a file with CRLF line ends reads
// the same as one with LF.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (isBlank(text.front()) || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (isBlank(text.back()) || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Either `error` is set and nothing else matters, or `packet` holds the packet text and `seconds`
// the time if the line had one.
struct SplitLine {
    std::optional<double> seconds;
    std::string_view packet;
    std::string error;
};

// The first word is a time only if a blank follows it and it is a decimal. A one-word line such as
// "12" goes through whole as a packet and then fails the TNC2 check.
SplitLine splitTime(std::string_view line) {
    SplitLine split;
    std::size_t blank = 0;
    while (blank < line.size() && !isBlank(line[blank])) {
        ++blank;
    }
    const std::string_view first = line.substr(0, blank);
    if (blank == line.size() || !isDecimal(first)) {
        split.packet = line;
        return split;
    }
    double value = 0;
    // isDecimal has already checked the syntax, so this fails only when the value overflows a
    // double; anything above kMaxTrafficSeconds is refused too.
    const auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), value);
    if (ec != std::errc() || end != first.data() + first.size() || value > kMaxTrafficSeconds) {
        split.error = "time out of range";
        return split;
    }
    split.seconds = value;
    // The rest of the line starts with the blank that ended the time, so it is trimmed.
    split.packet = trimmed(line.substr(blank));
    return split;
}

} // namespace

TrafficFile readTrafficFile(std::string_view text) {
    TrafficFile file;
    double last = 0;
    bool any = false;
    int number = 0;
    while (!text.empty()) {
        // The counter goes up for every line, including blank and comment lines, so problems and
        // entries carry real 1-based file line numbers.
        ++number;
        const auto newline = text.find('\n');
        const std::string_view raw = text.substr(0, newline);
        // A final line without a newline is taken whole. A trailing newline leaves the text empty,
        // so no extra empty line is counted.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);

        const std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const SplitLine split = splitTime(line);
        if (!split.error.empty()) {
            file.problems.push_back({number, split.error});
            continue;
        }
        std::string monitor;
        // The monitor text it builds is thrown away; only whether the packet converts decides if
        // the line is kept.
        if (const Result built = tnc2ToMonitorText(split.packet, "00:00:00", monitor); !built.ok) {
            file.problems.push_back({number, "not a TNC2 packet: " + built.error});
            continue;
        }
        // An untimed line follows the last accepted line by kUntimedGapSeconds, or gets 0 if it
        // comes first. "0 A", "B", "2.5 C" give 0, 1 and 2.5.
        const double seconds =
            split.seconds ? *split.seconds : (any ? last + kUntimedGapSeconds : 0.0);
        // Equal times are allowed. After "5 D", a line "3 E" is refused and `last` stays 5.
        if (any && seconds < last) {
            file.problems.push_back({number, "time earlier than the line before"});
            continue;
        }
        file.entries.push_back({seconds, std::string(split.packet), number});
        last = seconds;
        // Only accepted entries set `any`, so a refused first line does not stop the next one from
        // starting at 0.
        any = true;
    }
    return file;
}

} // namespace velmora
