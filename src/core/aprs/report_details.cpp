// Reading the details of a report: which part of the information field holds them, by the kind
// of report, and the position's data extension and comment.
#include "core/aprs/report_details.h"

#include "core/aprs/report_details_fields.h"

#include <cmath>
#include <utility>

namespace velmora {

using namespace report_fields;

namespace {

// Nineteen characters: eight for the latitude, the symbol table, nine for the longitude and the
// symbol code. So the hemisphere letters sit at indexes 7 and 17, and the symbol code at 18.
constexpr std::size_t kUncompressedLength = 19; // "DDMM.mmN/DDDMM.mmW>"
constexpr double kMphPerKnot = 1.150779;

// Only the first digit and the two hemisphere letters are tested. This is enough to tell this form
// from a compressed position, which begins with a table character.
bool isUncompressedPosition(std::string_view text) {
    return text.size() >= kUncompressedLength && isDecimalDigit(text[0]) &&
           (text[7] == 'N' || text[7] == 'S') && (text[17] == 'E' || text[17] == 'W');
}

// "/_", "\_" or an overlay on the latter.
bool isWeatherSymbol(char code) {
    // Only the symbol code is tested, so any table or overlay character before it counts.
    return code == '_';
}

// Three digits, or "..." / blanks for a value left out.
std::optional<int> readThreeDigits(std::string_view text, bool& valid) {
    // A left-out value returns nothing but leaves `valid` as it was, so "090/..." still reads as
    // course 90 with no speed.
    if (text == "..." || text == "   ") {
        return std::nullopt;
    }
    const auto value = readWholeNumber(text);
    // Once false, `valid` stays false. The sign check matters because readWholeNumber accepts
    // "-12" as three characters, giving -12.
    valid = valid && value && *value >= 0;
    return value;
}

// "ccc/sss" at the start of `text`: course and speed, or wind for a weather station.
bool readCourseSpeed(std::string_view text, std::optional<int>& course, std::optional<int>& speed) {
    if (text.size() < 7 || text[3] != '/') {
        return false;
    }
    bool valid = true;
    const auto degrees = readThreeDigits(text.substr(0, 3), valid);
    const auto value = readThreeDigits(text.substr(4, 3), valid);
    // On a bad group nothing is written and false is returned, so the caller can try the PHG and
    // RNG forms on the same text.
    if (!valid) {
        return false;
    }
    course = degrees;
    speed = value;
    return true;
}

// "PHGphgd": power p² watts, height 10·2^h feet, gain g dB, direction d·45° (0 omni).
std::optional<PowerHeightGain> readPowerHeightGain(std::string_view text) {
    // Worked case: "PHG5132" gives 5² = 25 W, 10 << 1 = 20 ft, 3 dB and 2·45 = 90°. A direction
    // digit of 9 is rejected.
    if (text.size() < 7 || !text.starts_with("PHG")) {
        return std::nullopt;
    }
    for (std::size_t i = 3; i < 7; ++i) {
        if (!isDecimalDigit(text[i])) {
            return std::nullopt;
        }
    }
    const int power = text[3] - '0';
    const int direction = text[6] - '0';
    if (direction > 8) {
        return std::nullopt;
    }
    PowerHeightGain phg;
    phg.powerWatts = power * power;
    phg.antennaHeightFeet = 10 << (text[4] - '0');
    phg.antennaGainDb = text[5] - '0';
    if (direction != 0) {
        phg.directivityDegrees = direction * 45;
    }
    return phg;
}

// Four characters after "RNG": "RNG0050" gives 50 miles. "RNG-005" reads as -5 and is dropped.
std::optional<int> readRange(std::string_view text) {
    if (text.size() < 7 || !text.starts_with("RNG")) {
        return std::nullopt;
    }
    const auto miles = readWholeNumber(text.substr(3, 4));
    return miles && *miles >= 0 ? miles : std::nullopt;
}

// The data extension right after the symbol code; returns the text after it.
std::string_view readDataExtension(std::string_view rest, ReportDetails& details) {
    // Course and speed are tried first, then PHG, then RNG. Each consumes exactly seven
    // characters; if none matches, the text is returned whole for the comment.
    std::optional<int> course;
    std::optional<int> speed;
    if (readCourseSpeed(rest, course, speed)) {
        // The speed is kept even when courseFrom drops the course, for example a course of 000.
        details.courseDegrees = courseFrom(course);
        if (speed) {
            details.speedKnots = *speed;
        }
        return rest.substr(7);
    }
    if (auto phg = readPowerHeightGain(rest)) {
        details.powerHeightGain = phg;
        return rest.substr(7);
    }
    if (const auto range = readRange(rest)) {
        // A zero range is still consumed, so it does not end up in the comment, but it is not
        // stored.
        if (*range > 0) {
            details.rangeMiles = *range;
        }
        return rest.substr(7);
    }
    return rest;
}

std::string_view readWeatherStation(std::string_view rest, ReportDetails& details) {
    std::optional<int> direction;
    std::optional<int> speed;
    if (readCourseSpeed(rest, direction, speed)) {
        // Unlike courseFrom, a wind direction of 0 is kept here; only values above 360 are
        // dropped.
        if (direction && *direction <= 360) {
            details.weather.windDirectionDegrees = direction;
        }
        if (speed) {
            details.weather.windSpeedMph = *speed;
        }
        return readWeatherFields(rest.substr(7), details.weather, false);
    }
    // Some stations send the wind as the lettered fields of a positionless report.
    return readWeatherFields(rest, details.weather, true);
}

// The "csT" bytes: course and speed, a radio range, or the altitude of a GGA fix.
void readCompressedExtension(char c, char s, char type, ReportDetails& details) {
    // A blank course byte marks a position without course, speed or range.
    if (c == ' ' || !isBase91(c) || !isBase91(s)) {
        return;
    }
    const int first = c - '!';
    const int second = s - '!';
    // The type byte less 33 holds the fix source in bits 3–4. For example, '3' gives 18 = 0b10010,
    // then >> 3 gives 2, so the value is read as an altitude.
    const bool fromGga = type >= '!' && (((type - '!') >> 3) & 3) == 2;
    if (fromGga) {
        details.altitudeFeet = static_cast<int>(std::lround(std::pow(1.002, first * 91 + second)));
    } else if (c == '{') {
        // For example, s = '2' gives 2·1.08^17 ≈ 7.4 miles.
        details.rangeMiles = 2.0 * std::pow(1.08, second);
    } else {
        // The course is four degrees per step, with step 0 taken as 360. For example, c = 'X'
        // gives 55·4 = 220°, and s = '(' gives 1.08^7 − 1 ≈ 0.71 knots.
        details.courseDegrees = courseFrom(first == 0 ? 360 : first * 4);
        details.speedKnots = std::pow(1.08, second) - 1.0;
    }
}

// Each take removes only the first match it finds, and it runs on the owned copy in
// details.comment.
void finishComment(std::string_view rest, ReportDetails& details) {
    details.comment = rest;
    takeCommentAltitude(details.comment, details);
    takeBase91Telemetry(details.comment); // first: its characters may look like "!DAO!"
    takeDaoExtension(details.comment);
}

// `text` starts right after the data type character and any time stamp. When neither form matches,
// the comment stays empty.
void readPosition(std::string_view text, ReportDetails& details) {
    std::string_view rest;
    if (isUncompressedPosition(text)) {
        rest = text.substr(kUncompressedLength);
        rest = isWeatherSymbol(text[18]) ? readWeatherStation(rest, details)
                                         : readDataExtension(rest, details);
    } else if (isCompressedPosition(text)) {
        // In the compressed form the symbol code is at index 9 and the "csT" bytes are at 10 to
        // 12.
        readCompressedExtension(text[10], text[11], text[12], details);
        rest = text.substr(kCompressedPositionLength);
        if (isWeatherSymbol(text[9])) {
            // A weather symbol turns the compressed course and speed into wind. For example, 10
            // knots is stored as about 11.5 mph, and the course fields are then cleared.
            details.weather.windDirectionDegrees = details.courseDegrees;
            if (details.speedKnots) {
                details.weather.windSpeedMph = *details.speedKnots * kMphPerKnot;
            }
            details.courseDegrees.reset();
            details.speedKnots.reset();
            rest = readWeatherFields(rest, details.weather, false);
        }
    } else {
        return;
    }
    finishComment(rest, details);
}

// Six digits plus a letter make the seven characters that callers skip, for example info.substr(8)
// after the data type character.
bool isTimeOfReport(std::string_view text) {
    if (text.size() < 7) {
        return false;
    }
    for (std::size_t i = 0; i < 6; ++i) {
        if (!isDecimalDigit(text[i])) {
            return false;
        }
    }
    return text[6] == 'z' || text[6] == '/' || text[6] == 'h';
}

// ")NAME!" or ")NAME_": a name of 3 to 9 characters, then the position.
void readItem(std::string_view info, ReportDetails& details) {
    // The name fills indexes 1 to end-1, so end 4 gives three characters and end 10 gives nine.
    // The first '!' or '_' found in that range ends the name.
    for (std::size_t end = 4; end <= 10 && end < info.size(); ++end) {
        if (info[end] == '!' || info[end] == '_') {
            readPosition(info.substr(end + 1), details);
            return;
        }
    }
}

// "_MMDDHHMM" then "cNNNsNNN" and the other weather fields.
void readPositionlessWeather(std::string_view info, ReportDetails& details) {
    std::string_view rest = info.substr(1);
    // The stamp is taken only when the next eight characters read as a number; otherwise the
    // weather fields start right after '_'.
    if (rest.size() >= 8 && readWholeNumber(rest.substr(0, 8))) {
        details.weatherTime = rest.substr(0, 8);
        rest.remove_prefix(8);
    }
    // No position is read here, so the altitude, telemetry and DAO fields are not taken out of
    // this comment.
    details.comment = readWeatherFields(rest, details.weather, true);
}

} // namespace

ReportDetails readReportDetails(std::string_view info, std::string_view destination) {
    ReportDetails details;
    readReportDetails(info, destination, details);
    return details;
}

void readReportDetails(std::string_view info, std::string_view destination,
                       ReportDetails& details) {
    // The two strings are moved out, the struct is reset and the cleared strings are moved back.
    // Every field starts empty, but a reused `details` keeps the capacity of its text buffers.
    std::string comment = std::move(details.comment);
    std::string weatherTime = std::move(details.weatherTime);
    details = ReportDetails{};
    comment.clear();
    weatherTime.clear();
    details.comment = std::move(comment);
    details.weatherTime = std::move(weatherTime);
    // An empty field leaves every detail absent.
    if (info.empty()) {
        return;
    }
    switch (info[0]) {
    case '!':
    case '=':
        readPosition(info.substr(1), details);
        break;
    case '/':
    case '@':
        if (isTimeOfReport(info.substr(1))) {
            readPosition(info.substr(8), details);
        }
        break;
    case ';':
        // The time stamp is read at index 11 and the position at 18, so at least 19 bytes are
        // needed.
        if (info.size() > 18 && isTimeOfReport(info.substr(11))) {
            readPosition(info.substr(18), details);
        }
        break;
    case ')':
        readItem(info, details);
        break;
    case '`':
    case '\'':
        // Shorter destinations leave the details empty, since Mic-E data is read partly from
        // there.
        if (destination.size() >= 6) {
            readMicEDetails(info, details);
        }
        break;
    case '_':
        readPositionlessWeather(info, details);
        break;
    case '$':
        // Whatever readUltimeter fills in stays, whether or not it reports success.
        static_cast<void>(readUltimeter(info, details.weather));
        break;
    default:
        // A position may follow other text: "!" within the first 40 characters.
        if (const std::size_t bang = info.substr(0, 40).find('!'); bang != std::string_view::npos) {
            readPosition(info.substr(bang + 1), details);
        }
    }
}

namespace report_fields {

// The four latitude and four longitude characters at indexes 1 to 8 must be base-91. The symbol
// code and "csT" bytes are not checked here.
bool isCompressedPosition(std::string_view text) {
    if (text.size() < kCompressedPositionLength) {
        return false;
    }
    const char table = text[0];
    if (table != '/' && table != '\\' && !(table >= 'A' && table <= 'Z') &&
        !(table >= 'a' && table <= 'j')) {
        return false;
    }
    for (std::size_t i = 1; i <= 8; ++i) {
        if (!isBase91(text[i])) {
            return false;
        }
    }
    return true;
}

} // namespace report_fields

} // namespace velmora
