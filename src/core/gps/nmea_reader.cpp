/*
 * Reads one NMEA 0183 line into a GpsLineResult. checkedNmeaBody strips the line ending and
 * verifies the XOR checksum. splitNmeaFields then cuts the body at commas into fixed storage, and
 * the address's last three letters choose readRmc or readGga. Each field reader treats an empty
 * field as absent but fails the sentence when a non-empty field does not parse. settleFix runs
 * last and grants a fix only when a position was read. A failed sentence has its partial report
 * wiped before returning.
 */
#include "core/gps/nmea_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <optional>

namespace velmora {
namespace {

constexpr std::size_t kMaxNmeaFields = 24;
constexpr double kMostSatellites = 999.0;

// The comma-separated fields after "$", the address ("GPRMC") first; empty when there are more
// than a sentence can have.
struct NmeaFields {
    // The views point into the caller's line and are valid only while that line lives.
    std::array<std::string_view, kMaxNmeaFields> items{};
    std::size_t count = 0;

    // Indexes past the last field read as empty, so missing trailing fields behave like empty
    // ones.
    std::string_view operator[](std::size_t i) const { return i < count ? items[i] : ""; }
};

bool splitNmeaFields(std::string_view body, NmeaFields& fields) {
    while (true) {
        // This is checked before storing, so a 25th field makes the split fail instead of
        // overflowing the array.
        if (fields.count == kMaxNmeaFields) {
            return false;
        }
        const std::size_t comma = body.find(',');
        fields.items[fields.count++] = body.substr(0, comma);
        if (comma == std::string_view::npos) {
            return true;
        }
        body.remove_prefix(comma + 1);
    }
}

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return std::nullopt;
}

// The text between "$" and "*" when the two hex digits after "*" are its XOR checksum.
std::optional<std::string_view> checkedNmeaBody(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.remove_suffix(1);
    }
    // The shortest acceptable line is "$*HH". The '*' must sit exactly three characters from the
    // end.
    if (line.size() < 4 || line.front() != '$' || line[line.size() - 3] != '*') {
        return std::nullopt;
    }
    const auto high = hexDigit(line[line.size() - 2]);
    const auto low = hexDigit(line[line.size() - 1]);
    const std::string_view body = line.substr(1, line.size() - 4);
    unsigned sum = 0;
    // The checksum covers every byte between '$' and '*'. For a body of "AB", 0x41 ^ 0x42 = 0x03,
    // which must appear as "*03".
    for (const char c : body) {
        sum ^= static_cast<unsigned char>(c);
    }
    if (!high || !low || sum != static_cast<unsigned>(*high * 16 + *low)) {
        return std::nullopt;
    }
    return body;
}

bool isDigitText(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    // Empty text is not digits, which makes empty mandatory parts fail.
    return !text.empty();
}

// "123.45" or "123": digits with at most one point, nothing else.
std::optional<double> nmeaNumber(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{"0"} : text.substr(point + 1);
    if (!isDigitText(whole) || (!fraction.empty() && !isDigitText(fraction))) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

int twoDigits(std::string_view text) {
    return (text[0] - '0') * 10 + (text[1] - '0');
}

// "ddmm.mmmm" or "dddmm.mmmm" and its hemisphere letter, as signed degrees.
std::optional<double> nmeaAngle(std::string_view value, std::string_view hemisphere, char positive,
                                char negative, double limit) {
    // point is the count of digits before the '.', or the whole length. Only 3 to 5 digits are
    // allowed there, which covers the "ddmm" and "dddmm" forms.
    const std::size_t point = std::min(value.find('.'), value.size());
    const auto number = nmeaNumber(value);
    if (point < 3 || point > 5 || !number || hemisphere.size() != 1) {
        return std::nullopt;
    }
    // Integer division by 100 splits degrees from minutes. For example, 4916.45 gives 49 degrees
    // and 16.45 minutes, so 49 + 16.45 / 60 ≈ 49.2742.
    const double degrees = static_cast<double>(static_cast<long>(*number / 100.0));
    const double minutes = *number - degrees * 100.0;
    const double angle = degrees + minutes / 60.0;
    if (minutes >= 60.0 || angle > limit) {
        return std::nullopt;
    }
    if (hemisphere[0] == positive) {
        return angle;
    }
    if (hemisphere[0] == negative) {
        return -angle;
    }
    return std::nullopt;
}

// "hhmmss" or "hhmmss.sss".
bool readNmeaTime(std::string_view text, GpsUtcTime& time) {
    if (text.size() < 6 || !isDigitText(text.substr(0, 6))) {
        return false;
    }
    // The seconds, with any fraction, start at offset 4. A value up to just under 61 allows a leap
    // second.
    const auto seconds = nmeaNumber(text.substr(4));
    time.hour = twoDigits(text);
    time.minute = twoDigits(text.substr(2));
    if (!seconds || time.hour > 23 || time.minute > 59 || *seconds >= 61.0) {
        return false;
    }
    time.second = *seconds;
    return true;
}

// "ddmmyy"; the years 80 to 99 are taken as 1980 to 1999.
bool readNmeaDate(std::string_view text, GpsUtcTime& time) {
    if (text.size() != 6 || !isDigitText(text)) {
        return false;
    }
    time.day = twoDigits(text);
    time.month = twoDigits(text.substr(2));
    const int year = twoDigits(text.substr(4));
    // A two-digit year below 80 maps into the 2000s.
    time.year = year >= 80 ? 1900 + year : 2000 + year;
    return time.day >= 1 && time.day <= 31 && time.month >= 1 && time.month <= 12;
}

// An optional number, negative too: an empty field leaves `out` empty, a field that does not
// read fails.
bool readOptionalNumber(std::string_view text, std::optional<double>& out) {
    // An empty field leaves `out` as it was; the callers pass empty optionals.
    if (text.empty()) {
        return true;
    }
    const bool negative = text.front() == '-';
    out = nmeaNumber(negative ? text.substr(1) : text);
    if (out && negative) {
        *out = -*out;
    }
    return out.has_value();
}

// Latitude and longitude from four fields; all empty is no position, which is fine.
bool readNmeaPosition(const NmeaFields& fields, std::size_t first, GpsReport& report) {
    // Only the two value fields are tested for absence. If just one of them is empty, nmeaAngle
    // fails on it and the sentence is refused.
    if (fields[first].empty() && fields[first + 2].empty()) {
        return true;
    }
    report.latitude = nmeaAngle(fields[first], fields[first + 1], 'N', 'S', 90.0);
    report.longitude = nmeaAngle(fields[first + 2], fields[first + 3], 'E', 'W', 180.0);
    return report.latitude && report.longitude;
}

bool readOptionalTime(std::string_view timeField, std::string_view dateField, GpsReport& report) {
    if (timeField.empty()) {
        // A date without a time is refused.
        return dateField.empty();
    }
    GpsUtcTime time;
    if (!readNmeaTime(timeField, time) || (!dateField.empty() && !readNmeaDate(dateField, time))) {
        return false;
    }
    report.time = time;
    return true;
}

// A fix counts only with the position it fixes.
void settleFix(bool saysFix, GpsReport& report) {
    // readNmeaPosition sets both coordinates or fails, so testing latitude alone is enough.
    report.hasFix = saysFix && report.latitude.has_value();
    if (!*report.hasFix) {
        report.fixDimensions.reset();
    }
}

// $--RMC,time,status,lat,N/S,lon,E/W,knots,course,ddmmyy,magvar,E/W[,mode]
bool readRmc(const NmeaFields& fields, GpsReport& report) {
    const std::string_view status = fields[2];
    const std::string_view mode = fields[12];
    std::optional<double> knots;
    // The status must be at most one character; an empty status reads but gives no fix.
    if (status.size() > 1 || !readOptionalTime(fields[1], fields[9], report) ||
        !readNmeaPosition(fields, 3, report) || !readOptionalNumber(fields[7], knots) ||
        !readOptionalNumber(fields[8], report.courseDegrees)) {
        return false;
    }
    // An absent course is acceptable; a present one must lie within 0 to 360.
    const bool courseRight =
        !report.courseDegrees || (*report.courseDegrees >= 0.0 && *report.courseDegrees <= 360.0);
    if ((knots && *knots < 0.0) || !courseRight) {
        return false;
    }
    if (knots) {
        report.speedMetresPerSecond = *knots * kMetresPerSecondPerKnot;
    }
    // Only status "A" gives a fix, and a trailing mode field of "N" withholds it even then.
    settleFix(status == "A" && mode != "N", report);
    return true;
}

// $--GGA,time,lat,N/S,lon,E/W,quality,satellites,hdop,altitude,M,separation,M,...
bool readGga(const NmeaFields& fields, GpsReport& report) {
    std::optional<double> quality;
    std::optional<double> satellites;
    if (!readOptionalTime(fields[1], "", report) || !readNmeaPosition(fields, 2, report) ||
        !readOptionalNumber(fields[6], quality) || !readOptionalNumber(fields[7], satellites) ||
        !readOptionalNumber(fields[9], report.altitudeMetres)) {
        return false;
    }
    if (satellites && (*satellites < 0.0 || *satellites > kMostSatellites)) {
        return false;
    }
    if (satellites) {
        report.satellitesUsed = static_cast<int>(*satellites);
    }
    // GGA has no word for 2D or 3D: a fix that gives its altitude is taken as 3D.
    report.fixDimensions = report.altitudeMetres ? 3 : 2;
    // Quality 0 or an empty quality field means no fix.
    settleFix(quality && *quality > 0.0, report);
    return true;
}

bool isTalker(std::string_view address) {
    // Only the length and the two uppercase leading letters are checked; the sentence type is
    // tested separately.
    return address.size() == 5 && address[0] >= 'A' && address[0] <= 'Z' && address[1] >= 'A' &&
           address[1] <= 'Z';
}

} // namespace

GpsLineResult readNmeaSentence(std::string_view line) {
    GpsLineResult result;
    const auto body = checkedNmeaBody(line);
    NmeaFields fields;
    if (!body || !splitNmeaFields(*body, fields)) {
        return result;
    }
    const std::string_view address = fields[0];
    // The sentence type is the last three letters of the address, so "GPRMC" and "GNRMC" both give
    // "RMC".
    const std::string_view kind = address.substr(address.size() >= 3 ? address.size() - 3 : 0);
    const bool known = isTalker(address) && (kind == "RMC" || kind == "GGA");
    if (!known) {
        result.verdict = GpsLineVerdict::Ignored;
        return result;
    }
    const bool read =
        kind == "RMC" ? readRmc(fields, result.report) : readGga(fields, result.report);
    if (read) {
        result.verdict = GpsLineVerdict::Report;
    } else {
        // A sentence that fails part-way leaves no partial report; the verdict also stays at its
        // default.
        result.report = {};
    }
    return result;
}

} // namespace velmora
