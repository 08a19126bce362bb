// Telemetry reports: "T#" with its values in decimal, and the base-91 form in a comment.
#include "core/aprs/telemetry.h"

#include "core/aprs/telemetry_fields.h"

#include <cmath>

namespace velmora {

using namespace telemetry_fields;

namespace {

// Five digits at most, so the sequence stays within 0 to 99999 and cannot overflow an int; "T#005"
// gives 5.
constexpr std::size_t kMaxSequenceDigits = 5;

std::optional<int> readSequence(std::string_view text) {
    if (text.empty() || text.size() > kMaxSequenceDigits) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Up to eight "0"/"1" at the start of `text`; what follows them is the station's comment.
std::optional<std::array<bool, kTelemetryBits>> readBitDigits(std::string_view text) {
    // Stops at the first character that is not "0" or "1", or after eight. "1011abc" sets B1 to B4
    // from "1011" and leaves B5 to B8 false.
    std::array<bool, kTelemetryBits> bits{};
    std::size_t count = 0;
    while (count < kTelemetryBits && count < text.size() &&
           (text[count] == '0' || text[count] == '1')) {
        bits[count] = text[count] == '1';
        ++count;
    }
    // With no bit digits at all, the report carries no bits rather than eight false ones.
    return count == 0 ? std::nullopt : std::optional(bits);
}

bool isBase91(char c) {
    // "!" to "{" is 91 characters, the digits 0 to 90 of base 91.
    return c >= '!' && c <= '{';
}

int base91Pair(std::string_view pair) {
    // High digit first: "!!" is 0, "{{" is 90·91+90 = 8280, and "ss" is 82·91+82 = 7544.
    return (pair[0] - '!') * 91 + (pair[1] - '!');
}

// Two to seven base-91 pairs.
bool isBase91Telemetry(std::string_view text) {
    // A sequence pair plus one to six more: five channels, then the bits as an optional sixth.
    if (text.size() < 4 || text.size() > 14 || text.size() % 2 != 0) {
        return false;
    }
    for (const char c : text) {
        if (!isBase91(c)) {
            return false;
        }
    }
    return true;
}

TelemetryReport readBase91Pairs(std::string_view text) {
    TelemetryReport report;
    report.sequence = base91Pair(text.substr(0, 2));
    // The first pair is the sequence. 14 characters make 7 pairs, so 6 follow it: 5 channels and
    // the bits.
    const std::size_t pairs = text.size() / 2 - 1;
    for (std::size_t i = 0; i < pairs && i < kTelemetryChannels; ++i) {
        report.channels[i] = base91Pair(text.substr(2 + i * 2, 2));
    }
    if (pairs > kTelemetryChannels) {
        // The sixth pair after the sequence starts at offset 2+5·2 = 12. B1 is its lowest bit, so
        // a value of 5 sets B1 and B3.
        const int value = base91Pair(text.substr(12, 2));
        std::array<bool, kTelemetryBits> bits{};
        for (std::size_t i = 0; i < kTelemetryBits; ++i) {
            bits[i] = ((value >> i) & 1) != 0;
        }
        report.bits = bits;
    }
    return report;
}

} // namespace

std::optional<TelemetryReport> readTelemetryReport(std::string_view info) {
    if (!info.starts_with("T#")) {
        return std::nullopt;
    }
    std::string_view rest = info.substr(2);
    TelemetryReport report;
    // "T#MIC" carries no sequence number; the comma after it may be present or not, and the
    // sequence stays absent.
    if (rest.starts_with("MIC")) {
        rest.remove_prefix(rest.starts_with("MIC,") ? 4 : 3);
    } else {
        // nextField moves `rest` past the comma. A sequence that is not a number rejects the whole
        // report.
        report.sequence = readSequence(nextField(rest));
        if (!report.sequence) {
            return std::nullopt;
        }
    }
    // A value that is not a number is left out rather than taken as zero.
    bool anyValue = false;
    // Stops when the text runs out, so channels that were not sent stay absent.
    for (std::size_t i = 0; i < kTelemetryChannels && !rest.empty(); ++i) {
        report.channels[i] = readDecimal(nextField(rest));
        anyValue = anyValue || report.channels[i].has_value();
    }
    // Whatever follows the fifth value is read as the bits. Anything after the bit digits is the
    // comment and is ignored.
    report.bits = readBitDigits(rest);
    if (!anyValue && !report.bits) {
        return std::nullopt;
    }
    return report;
}

std::optional<TelemetryReport> readCommentTelemetry(std::string_view comment) {
    // The closing bar of one candidate becomes the opening bar of the next. In "a|x|ss11|", "x" is
    // tried and rejected, then "ss11" is read.
    for (std::size_t start = comment.find('|'); start != std::string_view::npos;) {
        const std::size_t end = comment.find('|', start + 1);
        // A bar with no partner ends the search.
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view inside = comment.substr(start + 1, end - start - 1);
        if (isBase91Telemetry(inside)) {
            return readBase91Pairs(inside);
        }
        start = end;
    }
    return std::nullopt;
}

} // namespace velmora
