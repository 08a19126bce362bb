// The .WAY route file: one line per waypoint, written and read back.
#include "core/route/way_file.h"

#include "core/app/file_names.h"
#include "core/geo/sequential_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace velmora {

namespace {

// Padding to multiples of 14 starts each padded value at a column 1 + 14k, counting columns from
// 1.
constexpr std::size_t kZoneWidth = 14;

// "0.5" -> ".5", "-0.5" -> "-.5"; exponent letter in upper case.
std::string generalForm(double value) {
    std::array<char, 64> text{};
    // 15 significant digits in general form; 64 characters is more than any such number needs.
    const auto end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 15)
            .ptr;
    std::string digits(text.data(), end);
    for (char& c : digits) {
        if (c == 'e') {
            c = 'E';
        }
    }
    const std::size_t start = digits.front() == '-' ? 1 : 0;
    // Drops one leading zero: "0.5" becomes ".5" and "-0.25" becomes "-.25". A bare "0" does not
    // match "0." and stays as it is.
    if (digits.compare(start, 2, "0.") == 0) {
        digits.erase(start, 1);
    }
    return digits;
}

void padToZone(std::string& line) {
    // Pads to the next multiple of 14: a 12-character line gets 2 blanks, and a 14-character line
    // gets none.
    const std::size_t rest = line.size() % kZoneWidth;
    if (rest != 0) {
        line.append(kZoneWidth - rest, ' ');
    }
}

// Checked before from_chars, which would otherwise accept "inf" or "nan". After one sign, a second
// sign ("--5", "+-5") is refused.
bool startsLikeNumber(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    return !text.empty() && (text.front() == '.' || (text.front() >= '0' && text.front() <= '9'));
}

// A whole number token: an optional sign, digits with an optional point, an optional
// exponent. "inf", "nan" and texts are refused.
std::optional<double> parseNumber(std::string_view token) {
    if (!startsLikeNumber(token)) {
        return std::nullopt;
    }
    // Both signs are removed and the sign is put back by hand, because from_chars refuses a '+'.
    const bool negative = token.front() == '-';
    if (token.front() == '-' || token.front() == '+') {
        token.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // Partial tokens such as "1.5x" are refused, and so are magnitudes too large for a double,
    // which from_chars reports as an error.
    if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<std::int16_t> parseMinutes(std::string_view token) {
    const auto value = parseNumber(token);
    if (!value) {
        return std::nullopt;
    }
    // 2.5 gives 2 and 3.5 gives 4; -32768.4 is kept as -32768, while 32767.5 becomes 32768 and is
    // refused.
    const double whole = std::nearbyint(*value); // halves to even
    if (whole < std::numeric_limits<std::int16_t>::min() ||
        whole > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(whole);
}

std::optional<WayPointRecord> parseLine(SequentialReader& reader) {
    const auto lat = reader.readNumberText();
    const auto lon = reader.readNumberText();
    const auto minutes = reader.readNumberText();
    // A line lacking any of its three values fails as a whole, before any of them is converted.
    if (!lat || !lon || !minutes) {
        return std::nullopt;
    }
    WayPointRecord waypoint;
    const auto decimalLat = parseNumber(*lat);
    const auto decimalLon = parseNumber(*lon);
    const auto timeFromLast = parseMinutes(*minutes);
    if (!decimalLat || !decimalLon || !timeFromLast) {
        return std::nullopt;
    }
    waypoint.decimalLat = *decimalLat;
    waypoint.decimalLon = *decimalLon;
    waypoint.timeFromLast = *timeFromLast;
    // The name is read only after all three numbers are valid, and the line's remaining text is
    // taken as the name.
    waypoint.destinationName = reader.readLastField();
    return waypoint;
}

} // namespace

std::string formatWayNumber(double value) {
    // -0.0 compares equal to 0, so it is replaced by +0 and written as " 0 ".
    if (value == 0) {
        value = 0; // no "-0"
    }
    const std::string text = generalForm(value);
    // Examples: 0.5 gives " .5 ", -3 gives "-3 ", and a time of 5 gives " 5 ".
    return (text.front() == '-' ? text : ' ' + text) + ' ';
}

std::string formatWayLine(const WayPointRecord& waypoint, WayLineLayout layout) {
    std::string line;
    // In PrintZones, " 51.4817512 " (12 characters) is padded to 14, "-.1234567 " then reaches 24
    // and is padded to 28, and " 5 " reaches 31 and is padded to 42. The name then starts at
    // column 43.
    for (double value :
         {waypoint.decimalLat, waypoint.decimalLon, static_cast<double>(waypoint.timeFromLast)}) {
        line += formatWayNumber(value);
        if (layout == WayLineLayout::PrintZones) {
            padToZone(line);
        }
    }
    // Every line ends in CR LF, the last one included.
    return line + waypoint.destinationName + "\r\n";
}

std::string formatWayFile(const Route& route, WayLineLayout layout) {
    std::string file;
    // Negative counts write an empty file, and counts above the capacity write 101 lines.
    for (std::int16_t i = 0; i < route.count && i < kRouteCapacity; ++i) {
        file += formatWayLine(route.entries[static_cast<std::size_t>(i)], layout);
    }
    return file;
}

namespace {

// Keeps the entries already read, so the caller gets the complete lines before the failure.
WayFileParse failed(WayFileParse parse) {
    parse.ok = false;
    parse.error = kWayFileLoadProblem;
    return parse;
}

} // namespace

WayFileParse parseWayFile(std::string_view bytes) {
    WayFileParse result;
    SequentialReader reader(bytes);
    // The capacity check comes before a line is parsed, so 101 lines are read and a 102nd
    // non-blank line fails.
    while (!reader.onlyBlankLinesLeft()) {
        if (result.route.count == kRouteCapacity) {
            return failed(std::move(result));
        }
        auto waypoint = parseLine(reader);
        if (!waypoint) {
            return failed(std::move(result));
        }
        // Stored and counted only after the whole line has parsed, so a bad line adds nothing.
        result.route.entries[static_cast<std::size_t>(result.route.count)] = std::move(*waypoint);
        ++result.route.count;
    }
    // An empty file, or one with only blank lines, is a failure too.
    if (result.route.count == 0) {
        return failed(std::move(result));
    }
    return result;
}

WayFileParse readWayFile(const std::filesystem::path& path) {
    // Binary mode passes CR bytes to the parser unchanged; it accepts all three line endings.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return failed({});
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Reaching the end of the file is expected, so only bad(), a read error, counts as a failure.
    if (in.bad()) {
        return failed({});
    }
    return parseWayFile(bytes);
}

std::vector<std::string> listWayPointFiles(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code forms never throw: a directory that cannot be opened lists nothing, and an
    // error partway stops the listing with the names found so far.
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::string_view extension(kWayFileExtension);
        std::error_code kindError;
        // The length test leaves out a file named just ".WAY". A kind that cannot be determined
        // counts as not a regular file.
        if (name.size() > extension.size() && endsWithNoCase(name, extension) &&
            entry->is_regular_file(kindError)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end(), lessNoCase);
    return names;
}

std::optional<std::string> routeSummary(const Route& route) {
    // Counts outside 1 to 101 give nothing. Three entries read "using 2 waypoints", since the
    // first entry is the start.
    if (route.count < 1 || route.count > kRouteCapacity) {
        return std::nullopt;
    }
    const auto& first = route.entries.front();
    const auto& last = route.entries[static_cast<std::size_t>(route.count - 1)];
    return "from " + first.destinationName + " to " + last.destinationName + " using " +
           std::to_string(route.count - 1) + " waypoints";
}

} // namespace velmora
