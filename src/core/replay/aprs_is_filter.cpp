// Applying APRS-IS filters to packets.
#include "core/replay/aprs_is_filter.h"

#include "core/app/ascii_text.h"
#include "core/app/error_log.h"
#include "core/aprs/decoder.h"
#include "core/geo/coordinates.h"
#include "core/link/aprs_is_monitor.h"
#include "core/route/distance.h"

#include <algorithm>
#include <charconv>

namespace velmora {

namespace {

// Keeps empty parts, so "a//b" gives "a", "", "b" and an empty text gives one empty part.
std::vector<std::string> splitAt(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// The whole text must be a number; "12km" or "" gives none.
std::optional<double> number(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// How many numbers each kind takes after its "/".
int numbersOf(char kind) {
    switch (kind) {
    case 'r':
        return 3;
    case 'm':
        return 1;
    default:
        return 0;
    }
}

bool matchesCall(std::string_view source, std::string_view pattern) {
    // A trailing '*' makes a prefix match, so "N0CALL*" takes "N0CALL-9"; without one the whole
    // call must match. Both ignore case.
    if (pattern.ends_with('*')) {
        return startsWithNoCase(source, pattern.substr(0, pattern.size() - 1));
    }
    return equalsNoCase(source, pattern);
}

char typeOf(const DecodedReport& report, std::string_view info) {
    switch (info.empty() ? '\0' : info.front()) {
    case ';':
        return 'o';
    case ')':
        return 'i';
    case ':':
        // A message to an addressee beginning "NWS" is counted as a weather bulletin.
        return report.toStation.starts_with("NWS") ? 'n' : 'm';
    case '>':
        return 's';
    case '?':
        return 'q';
    case 'T':
        return 't';
    case '{':
        return 'u';
    case '_':
        return 'w';
    default:
        // Any other packet counts as a position only when the decoder found a latitude in it.
        return report.Lat.empty() ? 0 : 'p';
    }
}

} // namespace

PacketFacts packetFacts(std::string_view line) {
    PacketFacts facts;
    const auto frame = internetMonitorFrame(line, "00:00:00");
    if (!frame) {
        // A line the frame reader rejects gives empty facts, with type 0 and no position, which
        // only b/ or p/ with an empty source could match.
        return facts;
    }
    facts.source = frame->callFrom;
    DecodedReport report;
    NullErrorLog noRecords;
    decodeRX(frame->data, report, noRecords);
    const auto lat = readAprsDegrees(report.Lat, true);
    const auto lon = readAprsDegrees(report.Lon, false);
    if (lat && lon) {
        facts.position = GeoPoint{*lat, *lon};
    }
    facts.type = typeOf(report, line.substr(line.find(':') + 1));
    facts.addressee = std::string(trimBlanks(report.toStation));
    return facts;
}

AprsIsFilter AprsIsFilter::parse(std::string_view words) {
    AprsIsFilter filter;
    for (const std::string& word : splitAt(trimBlanks(words), ' ')) {
        Term term;
        std::string_view rest = word;
        term.exclude = rest.starts_with('-');
        if (term.exclude) {
            rest.remove_prefix(1);
        }
        // Blank or short words, and words with no "/" in the second place, are skipped. Repeated
        // blanks give empty parts, which land here.
        if (rest.size() < 3 || rest[1] != '/') {
            continue;
        }
        term.kind = rest[0];
        term.words = splitAt(rest.substr(2), '/');
        // For example, "r/45.5/-73.6/50" gives the numbers 45.5, -73.6 and 50. "f/CALL/25" gives
        // the word CALL and the number 25.
        const int wanted = term.kind == 'f' ? 1 : numbersOf(term.kind);
        const std::size_t first = term.kind == 'f' ? 1 : 0;
        bool good = std::string_view("rmfbpt").find(term.kind) != std::string_view::npos &&
                    term.words.size() >= first + static_cast<std::size_t>(wanted);
        for (std::size_t i = first; good && i < first + static_cast<std::size_t>(wanted); ++i) {
            const auto value = number(term.words[i]);
            good = value.has_value();
            term.numbers.push_back(value.value_or(0));
        }
        if (good) {
            filter.terms_.push_back(std::move(term));
        }
    }
    return filter;
}

bool AprsIsFilter::matches(const Term& term, const PacketFacts& packet, std::optional<GeoPoint> own,
                           std::optional<GeoPoint> friendAt) {
    const auto within = [&](std::optional<GeoPoint> centre, double km) {
        // A packet with no position never matches a distance term, and neither does a missing
        // centre, such as an own position not yet known.
        return centre && packet.position && kilometresBetween(*centre, *packet.position) <= km;
    };
    switch (term.kind) {
    case 'r':
        return within(GeoPoint{term.numbers[0], term.numbers[1]}, term.numbers[2]);
    case 'm':
        return within(own, term.numbers[0]);
    case 'f':
        return within(friendAt, term.numbers[0]);
    case 'b':
        return std::any_of(term.words.begin(), term.words.end(), [&](const std::string& call) {
            return matchesCall(packet.source, call);
        });
    case 'p':
        return std::any_of(term.words.begin(), term.words.end(), [&](const std::string& prefix) {
            return !prefix.empty() && startsWithNoCase(packet.source, prefix);
        });
    case 't':
        // The letters after "t/" list the types wanted, so "t/poi" takes positions, objects and
        // items.
        return packet.type != 0 && term.words[0].find(packet.type) != std::string::npos;
    default:
        return false;
    }
}

double kilometresBetween(GeoPoint a, GeoPoint b) {
    float bearing = 0;
    // DoDistance also writes a bearing, which this call ignores.
    return DoDistance(a.lat, a.lon, b.lat, b.lon, bearing);
}

} // namespace velmora
