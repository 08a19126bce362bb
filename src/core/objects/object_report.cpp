/*
 * Checks an object or item report field by field and writes its APRS information field.
 * checkObjectReport runs every check and returns the first refusal, in the order name, position,
 * symbol, motion, then frequency and comment. encodeObjectReport runs it first and returns an
 * empty string on any refusal, so the text it writes never holds a field the checks reject. The
 * header's mark, the padded name and the live mark come first. The position with the symbol's two
 * characters split between latitude and longitude comes next, then the optional "CSE/SPD", the
 * optional frequency and the comment.
 */
#include "core/objects/object_report.h"

#include <cmath>
#include <cstdio>

namespace velmora {

namespace {

// Printable ASCII without the two characters APRS keeps out of its texts.
bool allowedTextChar(char c) {
    return c >= ' ' && c <= '~' && c != '|' && c != '~';
}

std::string_view kindWord(ObjectKind kind) {
    return kind == ObjectKind::Object ? "an object" : "an item";
}

// An item's name has no padding, so its shortest length is kept apart from an object's.
Result checkNameLength(ObjectKind kind, std::string_view name) {
    if (kind == ObjectKind::Object && (name.empty() || name.size() > kObjectNameLength)) {
        return Result::failure("the name of an object has 1 to 9 characters");
    }
    if (kind == ObjectKind::Item &&
        (name.size() < kItemNameMinLength || name.size() > kItemNameMaxLength)) {
        return Result::failure("the name of an item has 3 to 9 characters");
    }
    return {};
}

Result checkSymbol(std::string_view symbol) {
    if (symbol.size() != 2) {
        return Result::failure("the symbol is a table and a code, two characters");
    }
    const char table = symbol[0];
    // The first character picks the primary '/' or alternate '\\' table, or an overlay digit or
    // capital letter.
    const bool tableOk = table == '/' || table == '\\' || (table >= '0' && table <= '9') ||
                         (table >= 'A' && table <= 'Z');
    if (!tableOk) {
        return Result::failure("the symbol table is '/', '\\' or an overlay 0-9 or A-Z");
    }
    if (symbol[1] <= ' ' || symbol[1] > '~') {
        return Result::failure("the symbol code is a printable character");
    }
    return {};
}

Result checkPosition(double latitude, double longitude) {
    // Written as a negated "<=" so that a NaN latitude or longitude fails too.
    if (!(std::fabs(latitude) <= 90.0)) {
        return Result::failure("the latitude lies between 90 degrees south and north");
    }
    if (!(std::fabs(longitude) <= 180.0)) {
        return Result::failure("the longitude lies between 180 degrees west and east");
    }
    return {};
}

Result checkMotion(const std::optional<ObjectMotion>& motion) {
    if (motion && (motion->courseDegrees < 0 || motion->courseDegrees > 360)) {
        return Result::failure("the course is 1 to 360 degrees, or 0 when unknown");
    }
    if (motion && (motion->speedKnots < 0 || motion->speedKnots > 999)) {
        return Result::failure("the speed is 0 to 999 knots");
    }
    return {};
}

std::string frequencyText(int kHz) {
    char text[48];
    // Splits kHz into MHz and its three decimals, so 146520 kHz gives "146.520MHz", always 10
    // characters for values up to 999999.
    std::snprintf(text, sizeof text, "%03d.%03dMHz", kHz / 1000, kHz % 1000);
    return text;
}

// What the comment's room holds before the comment itself.
std::size_t commentRoomUsed(const ObjectReport& report) {
    // 7 is "CSE/SPD" ("090/015"), 10 the frequency text and 11 that text with the blank that
    // separates it from a comment.
    std::size_t used = report.motion ? 7 : 0;
    if (report.frequencyKHz) {
        used += report.comment.empty() ? 10 : 11;
    }
    return used;
}

Result checkComment(const ObjectReport& report) {
    if (report.frequencyKHz &&
        (*report.frequencyKHz < kFrequencyMinKHz || *report.frequencyKHz > kFrequencyMaxKHz)) {
        return Result::failure("the frequency lies between 0.001 and 999.999 MHz");
    }
    for (const char c : report.comment) {
        if (!allowedTextChar(c)) {
            return Result::failure("the comment holds a character reports cannot carry");
        }
    }
    const std::size_t used = commentRoomUsed(report);
    // With motion, a frequency and a comment, 7 + 11 = 18 is used, so the comment may have 43 - 18
    // = 25 characters.
    if (report.comment.size() + used > kObjectCommentMaxLength) {
        return Result::failure("the comment is longer than the " +
                               std::to_string(kObjectCommentMaxLength - used) +
                               " characters left for it");
    }
    return {};
}

// Degrees and hundredths of minutes, as "DDMM.hh" with `degreeDigits` digits of degrees.
std::string angleText(double degrees, int degreeDigits, char positive, char negative) {
    // Rounds once to hundredths of a minute (6000 per degree) before splitting, so a carry moves
    // into the degrees. For example, 48.5 gives 291000, written "4830.00", and 12.99999 gives
    // 78000, written "1300.00".
    const long long hundredths = std::llround(std::fabs(degrees) * 6000.0);
    char text[64];
    std::snprintf(text, sizeof text, "%0*lld%02lld.%02lld%c", degreeDigits, hundredths / 6000,
                  hundredths % 6000 / 100, hundredths % 100, degrees < 0 ? negative : positive);
    return text;
}

} // namespace

Result checkObjectName(ObjectKind kind, std::string_view name) {
    // Length goes first, so the name is known to be non-empty when front() and back() are read
    // below.
    if (Result length = checkNameLength(kind, name); !length.ok) {
        return length;
    }
    for (const char c : name) {
        if (!allowedTextChar(c)) {
            return Result::failure("the name holds a character reports cannot carry");
        }
        // An item's name is not padded and is followed right away by '!' or '_' for live or
        // killed, so those marks cannot sit inside it.
        if (kind == ObjectKind::Item && (c == '!' || c == '_')) {
            return Result::failure("the name of an item cannot hold '!' or '_'");
        }
    }
    if (name.front() == ' ' || name.back() == ' ') {
        return Result::failure(std::string("the name of ") + std::string(kindWord(kind)) +
                               " neither begins nor ends with a blank");
    }
    return {};
}

Result checkObjectReport(const ObjectReport& report) {
    // The braced list builds all five results before the loop looks at any of them. The loop then
    // returns the first refusal in this order.
    for (Result step :
         {checkObjectName(report.kind, report.name),
          checkPosition(report.latitude, report.longitude), checkSymbol(report.symbol),
          checkMotion(report.motion), checkComment(report)}) {
        if (!step.ok) {
            return step;
        }
    }
    return {};
}

std::string paddedObjectName(const ObjectReport& report) {
    std::string name = report.name;
    // Only an object is padded to 9 blanks; an item keeps its own length.
    if (report.kind == ObjectKind::Object && name.size() < kObjectNameLength) {
        name.resize(kObjectNameLength, ' ');
    }
    return name;
}

std::string objectLatitudeText(double latitude) {
    return angleText(latitude, 2, 'N', 'S');
}

std::string objectLongitudeText(double longitude) {
    return angleText(longitude, 3, 'E', 'W');
}

std::string encodeObjectReport(const ObjectReport& report, const LocalDateTime& utc) {
    if (!checkObjectReport(report).ok) {
        return {};
    }
    std::string info;
    if (report.kind == ObjectKind::Object) {
        char stamp[48];
        // Each field is taken modulo 100 so that it keeps to two digits. The stamp is then
        // "DDHHMMz", for example "092345z".
        std::snprintf(stamp, sizeof stamp, "%02d%02d%02dz", utc.day % 100, utc.hour % 100,
                      utc.minute % 100);
        info = ";" + paddedObjectName(report) + (report.live ? "*" : "_") + stamp;
    } else {
        info = ")" + report.name + (report.live ? "!" : "_");
    }
    // A symbol of exactly two characters is guaranteed by checkSymbol above, so both indexes are
    // in range.
    info += objectLatitudeText(report.latitude) + report.symbol[0] +
            objectLongitudeText(report.longitude) + report.symbol[1];
    if (report.motion) {
        char extension[32];
        std::snprintf(extension, sizeof extension, "%03d/%03d", report.motion->courseDegrees,
                      report.motion->speedKnots);
        info += extension;
    }
    if (report.frequencyKHz) {
        info += frequencyText(*report.frequencyKHz);
        // The blank goes in only between a frequency and a comment that follows it, matching the
        // 10 or 11 characters commentRoomUsed counts.
        if (!report.comment.empty()) {
            info += ' ';
        }
    }
    return info + report.comment;
}

} // namespace velmora
