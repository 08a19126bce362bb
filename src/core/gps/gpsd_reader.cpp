/*
 * Turns one line of gpsd output into a GpsLineResult. readJson parses the line, and its string
 * "class" member selects TPV or SKY handling. numberWithin range-checks every numeric member, so a
 * missing, mistyped or out-of-range value reads as absent instead of failing the line. TPV fills
 * the fix, position, altitude, speed, course and a parsed UTC time; SKY fills only the count of
 * satellites in use. Anything that is not an object with a string "class" comes back as the
 * untouched default result.
 */
#include "core/gps/gpsd_reader.h"

#include "core/gps/json_reader.h"

#include <charconv>
#include <cstddef>
#include <optional>

namespace velmora {
namespace {

constexpr double kMostSatellitesInView = 999.0;

// Reads exactly `count` decimal digits starting at `at`. The bounds check comes first so the
// pointer arithmetic never passes the end of the text.
std::optional<int> gpsdDigits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    if (at + count > text.size()) {
        return std::nullopt;
    }
    const char* begin = text.data() + at;
    const auto [end, error] = std::from_chars(begin, begin + count, value);
    // from_chars on an int accepts a leading '-', so "-1" in a two-character field is rejected
    // here by the sign test. A partial read such as "1x" is rejected by the end test.
    if (error != std::errc{} || end != begin + count || value < 0) {
        return std::nullopt;
    }
    return value;
}

// "" or ".ddd" after the seconds.
std::optional<double> secondFraction(std::string_view text) {
    // No fraction at all is a whole second. A lone "." is refused because at least one digit must
    // follow the point.
    if (text.empty()) {
        return 0.0;
    }
    if (text.size() < 2 || text[0] != '.') {
        return std::nullopt;
    }
    double fraction = 0.0;
    double scale = 0.1;
    for (const char c : text.substr(1)) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        fraction += (c - '0') * scale;
        scale /= 10.0;
    }
    return fraction;
}

// "2026-12-13T23:18:26.000Z": date and time in UTC, fractions of a second optional.
std::optional<GpsUtcTime> readGpsdTime(std::string_view text) {
    // Twenty characters is the shortest form, with no fraction between the seconds and the 'Z'.
    // The separator checks fix every field's offset before any digits are read.
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text.back() != 'Z') {
        return std::nullopt;
    }
    const auto year = gpsdDigits(text, 0, 4);
    const auto month = gpsdDigits(text, 5, 2);
    const auto day = gpsdDigits(text, 8, 2);
    const auto hour = gpsdDigits(text, 11, 2);
    const auto minute = gpsdDigits(text, 14, 2);
    const auto second = gpsdDigits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second || *month < 1 || *month > 12 ||
        *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 60) {
        return std::nullopt;
    }
    // This takes what lies between the seconds and the trailing 'Z'. For a 24-character time
    // ending ".000Z", substr(19, 4) is ".000".
    const auto fraction = secondFraction(text.substr(19, text.size() - 20));
    if (!fraction) {
        return std::nullopt;
    }
    return GpsUtcTime{*year, *month, *day, *hour, *minute, *second + *fraction};
}

// Absent, non-numeric and out-of-range members all give nullopt alike, so callers cannot tell them
// apart.
std::optional<double> numberWithin(const JsonValue& object, std::string_view name, double low,
                                   double high) {
    const auto value = object.numberMember(name);
    if (value && *value >= low && *value <= high) {
        return value;
    }
    return std::nullopt;
}

GpsReport readTpv(const JsonValue& tpv) {
    GpsReport report;
    // A missing or out-of-range mode becomes 0, which never counts as a fix. Casting truncates a
    // fractional mode such as 2.5 to 2.
    const int mode = static_cast<int>(numberWithin(tpv, "mode", 0.0, 3.0).value_or(0.0));
    report.latitude = numberWithin(tpv, "lat", -90.0, 90.0);
    report.longitude = numberWithin(tpv, "lon", -180.0, 180.0);
    const bool placed = report.latitude && report.longitude;
    // hasFix is always set here, to true or false, which makes the dereference below safe.
    report.hasFix = mode >= 2 && placed;
    if (*report.hasFix) {
        report.fixDimensions = mode;
    }
    // A latitude without a longitude, or the reverse, is dropped entirely, so a report never
    // carries half a position.
    if (!placed) {
        report.latitude.reset();
        report.longitude.reset();
    }
    // gpsd 3.20 on writes the altitude above mean sea level as "altMSL" beside the old "alt".
    report.altitudeMetres = numberWithin(tpv, "altMSL", -1e5, 1e6);
    if (!report.altitudeMetres) {
        report.altitudeMetres = numberWithin(tpv, "alt", -1e5, 1e6);
    }
    report.speedMetresPerSecond = numberWithin(tpv, "speed", 0.0, 1e5);
    report.courseDegrees = numberWithin(tpv, "track", 0.0, 360.0);
    if (const auto time = tpv.stringMember("time")) {
        report.time = readGpsdTime(*time);
    }
    return report;
}

std::optional<int> satellitesUsed(const JsonValue& sky) {
    // An explicit uSat wins; a fractional value is truncated by the cast.
    if (const auto used = numberWithin(sky, "uSat", 0.0, kMostSatellitesInView)) {
        return static_cast<int>(*used);
    }
    const JsonValue* satellites = sky.member("satellites");
    if (satellites == nullptr || satellites->type != JsonValue::Type::Array) {
        return std::nullopt;
    }
    int count = 0;
    for (const JsonValue& satellite : satellites->items) {
        const JsonValue* used = satellite.member("used");
        if (used != nullptr && used->type == JsonValue::Type::Boolean && used->boolean) {
            ++count;
        }
    }
    // An empty satellites array still reports 0 in use, not nullopt.
    return count;
}

} // namespace

GpsLineResult readGpsdLine(std::string_view line) {
    GpsLineResult result;
    const auto json = readJson(line);
    if (!json || json->type != JsonValue::Type::Object) {
        return result;
    }
    const auto kind = json->stringMember("class");
    if (!kind) {
        return result;
    }
    if (*kind == "TPV") {
        result.verdict = GpsLineVerdict::Report;
        result.report = readTpv(*json);
    } else if (const auto used = *kind == "SKY" ? satellitesUsed(*json) : std::nullopt) {
        result.verdict = GpsLineVerdict::Report;
        result.report.satellitesUsed = used;
    } else {
        result.verdict = GpsLineVerdict::Ignored;
    }
    return result;
}

} // namespace velmora
