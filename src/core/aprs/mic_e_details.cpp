// The Mic-E fields the position decoder leaves: speed and course after the longitude bytes, and
// in the comment the radio's type bytes, telemetry and the "}"-terminated altitude.
#include "core/aprs/report_details_fields.h"

#include <cmath>

namespace velmora::report_fields {

namespace {

constexpr int kMicEByteOffset = 28;
constexpr std::size_t kMicECommentStart = 9;
constexpr int kAltitudeZeroMetres = 10000;
constexpr double kFeetPerMetre = 3.28084;

bool isHexDigit(char c) {
    return isDecimalDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool isBase91Digit(char c) {
    return c >= '!' && c <= '{';
}

int micEByte(std::string_view info, std::size_t index) {
    return static_cast<unsigned char>(info[index]) - kMicEByteOffset;
}

// Speed: hundreds and tens in byte 4, units in byte 5's tens; course: hundreds in byte 5's
// units, tens and units in byte 6. Both wrap as the format defines (800 knots, 400 degrees).
void readMicESpeedCourse(std::string_view info, ReportDetails& details) {
    const int sp = micEByte(info, 4);
    const int dc = micEByte(info, 5);
    const int se = micEByte(info, 6);
    if (sp < 0 || dc < 0 || se < 0) {
        return;
    }
    int speed = sp * 10 + dc / 10;
    if (speed >= 800) {
        speed -= 800;
    }
    int course = (dc % 10) * 100 + se;
    if (course >= 400) {
        course -= 400;
    }
    if (speed < 800) {
        details.speedKnots = speed;
    }
    details.courseDegrees = courseFrom(course);
}

bool hexRun(std::string_view text, std::size_t from, std::size_t count) {
    if (text.size() < from + count) {
        return false;
    }
    for (std::size_t i = from; i < from + count; ++i) {
        if (!isHexDigit(text[i])) {
            return false;
        }
    }
    return true;
}

// Kenwood radios mark the comment with ">" (handhelds) or "]" (mobiles) and a model character
// at its end; others with "`" or "'" and a two-character maker code at its end.
void takeTypeBytes(std::string& comment) {
    if (comment.empty()) {
        return;
    }
    const char first = comment.front();
    if (first == '>' || first == ']') {
        comment.erase(0, 1);
        if (!comment.empty() &&
            (comment.back() == '=' || (first == '>' && comment.back() == '^'))) {
            comment.pop_back();
        }
    } else if (first == '`' || first == '\'') {
        comment.erase(0, 1);
        constexpr std::string_view kMakerMarks = "_|^*:~";
        if (comment.size() >= 2 &&
            kMakerMarks.find(comment[comment.size() - 2]) != std::string_view::npos) {
            comment.erase(comment.size() - 2);
        }
    }
}

// Telemetry: "'" with five channels or "`" with two, two hex digits each.
bool takeTelemetry(std::string& comment) {
    if (comment.starts_with('\'') && hexRun(comment, 1, 10)) {
        comment.erase(0, 11);
        return true;
    }
    if (comment.starts_with('`') && hexRun(comment, 1, 4) && !hexRun(comment, 5, 1)) {
        comment.erase(0, 5);
        return true;
    }
    return false;
}

// Three base-91 digits then "}": metres above a point 10 km below sea level.
void takeMicEAltitude(std::string& comment, ReportDetails& details) {
    for (std::size_t at = comment.find('}', 3); at != std::string::npos;
         at = comment.find('}', at + 1)) {
        if (isBase91Digit(comment[at - 3]) && isBase91Digit(comment[at - 2]) &&
            isBase91Digit(comment[at - 1])) {
            const int value = (comment[at - 3] - '!') * 91 * 91 + (comment[at - 2] - '!') * 91 +
                              (comment[at - 1] - '!');
            const double metres = value - kAltitudeZeroMetres;
            details.altitudeFeet = static_cast<int>(std::lround(metres * kFeetPerMetre));
            comment.erase(at - 3, 4);
            return;
        }
    }
}

} // namespace

void readMicEDetails(std::string_view info, ReportDetails& details) {
    if (info.size() < 7) {
        return;
    }
    readMicESpeedCourse(info, details);
    if (info.size() <= kMicECommentStart) {
        return;
    }
    details.comment = info.substr(kMicECommentStart);
    if (!takeTelemetry(details.comment)) {
        takeTypeBytes(details.comment);
    }
    takeMicEAltitude(details.comment, details);
    takeBase91Telemetry(details.comment); // first: its characters may look like "!DAO!"
    takeDaoExtension(details.comment);
}

} // namespace velmora::report_fields
