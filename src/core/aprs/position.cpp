// Decoder position stage and final stage: latitude, longitude and comment of an uncompressed or
// compressed position, the check of the result, and the grid-locator fallback.
#include "core/aprs/decode_context.h"
#include "core/geo/coordinates.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace velmora::aprs_detail {

namespace {

constexpr std::size_t kTimeStampedPrefix = 8; // "@" or "/" and a 7-character time stamp
constexpr std::size_t kLatitudeWidth = 8;
constexpr std::size_t kLatitudeAndTable = 9;
constexpr std::size_t kLongitudeWidth = 9;
constexpr std::size_t kPositionWidth = 19;   // latitude, table, longitude, symbol
constexpr std::size_t kCompressedWidth = 13; // table, 4 + 4 base-91, symbol, course/speed, type
constexpr std::size_t kBase91Width = 4;
constexpr double kLatitudeUnitsPerDegree = 380926.0;
constexpr double kLongitudeUnitsPerDegree = 190463.0;

bool endsWithEither(const std::string& text, char first, char second) {
    return !text.empty() && (text.back() == first || text.back() == second);
}

bool isAccepted(const std::string& Lat, const std::string& Lon) {
    return endsWithEither(Lat, 'N', 'S') && endsWithEither(Lon, 'E', 'W');
}

constexpr long kHundredthsPerDegree = 6000; // of a minute

// The digits of text[from, to) as a number, or -1 when one of them is no digit.
long digitsValue(std::string_view text, std::size_t from, std::size_t to) {
    long value = 0;
    bool allDigits = true;
    for (std::size_t i = from; i < to; ++i) {
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(text[i]) - '0');
        allDigits = allDigits && digit <= 9;
        value = value * 10 + static_cast<long>(digit);
    }
    return allDigits ? value : -1;
}

// Hundredths of a minute in a text of the usual form, degree digits then "MM.mm" and the
// hemisphere letter; nothing for any other text.
std::optional<long> usualFormHundredths(std::string_view text, std::size_t degreeDigits) {
    const std::size_t point = degreeDigits + 2;
    if (text.size() != point + 4 || text[point] != '.') {
        return std::nullopt;
    }
    const long degreesAndMinutes = digitsValue(text, 0, point);
    const long hundredths = digitsValue(text, point + 1, point + 3);
    if (degreesAndMinutes < 0 || hundredths < 0) {
        return std::nullopt;
    }
    return degreesAndMinutes / 100 * kHundredthsPerDegree + degreesAndMinutes % 100 * 100 +
           hundredths;
}

// Within `limit` degrees, the text read as the maps read it. Texts of the usual form are
// read here, which gives the same answer at far less cost.
bool liesWithin(const std::string& text, bool isLatitude, long limit) {
    if (const auto hundredths = usualFormHundredths(text, isLatitude ? 2 : 3)) {
        return *hundredths <= limit * kHundredthsPerDegree;
    }
    const auto degrees = readAprsDegrees(text, isLatitude);
    return degrees && std::fabs(*degrees) <= static_cast<double>(limit);
}

// The texts read as the maps read them, within 90 degrees of latitude and 180 of longitude.
bool liesOnTheGlobe(const std::string& Lat, const std::string& Lon) {
    return liesWithin(Lat, true, 90) && liesWithin(Lon, false, 180);
}

bool isTimeStamped(char type) {
    return type == '@' || type == '/';
}

bool isPositionType(char type) {
    return type == '!' || type == '=' || isTimeStamped(type);
}

// "DDHHMM" and "z" (zulu), "/" (local) or "h" ("HHMMSS"): a report whose 7 characters after the
// type are something else carries no time stamp and so no position of the time-stamped layout.
bool hasTimeStampOrNone(std::string_view text) {
    if (!isTimeStamped(text[0])) {
        return true;
    }
    if (text.size() < kTimeStampedPrefix) {
        return false;
    }
    for (std::size_t i = 1; i < kTimeStampedPrefix - 1; ++i) {
        if (!isDigitAscii(text[i])) {
            return false;
        }
    }
    const char zone = text[kTimeStampedPrefix - 1];
    return zone == 'z' || zone == '/' || zone == 'h';
}

std::string_view withoutPrefix(std::string_view text) {
    if (!isTimeStamped(text[0])) {
        return text.substr(1);
    }
    return text.size() > kTimeStampedPrefix ? text.substr(kTimeStampedPrefix) : text;
}

bool fitsSlot(char c, char slot) {
    switch (slot) {
    case '#':
        return isDigitAscii(c) || c == ' ';
    case 'N':
        return upperAscii(c) == 'N' || upperAscii(c) == 'S';
    case 'E':
        return upperAscii(c) == 'E' || upperAscii(c) == 'W';
    case '?':
        return true;
    default:
        return c == slot;
    }
}

// The uncompressed layout, digits or the blanks of position ambiguity, hemisphere in any case.
bool isUncompressedLayout(std::string_view text) {
    constexpr std::string_view kLayout = "####.##N?#####.##E";
    if (text.size() < kLayout.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kLayout.size(); ++i) {
        if (!fitsSlot(text[i], kLayout[i])) {
            return false;
        }
    }
    return true;
}

// A hemisphere sent in lower case reads like the upper-case one.
void acceptLowerCaseHemispheres(DecodeContext& ctx, std::string_view text) {
    if (isUncompressedLayout(text)) {
        ctx.Lat.back() = upperAscii(ctx.Lat.back());
        ctx.Lon.back() = upperAscii(ctx.Lon.back());
    }
}

bool isBase91(char c) {
    return c >= '!' && c <= '{';
}

// Primary or alternate table, or an overlay (the digits are sent as "a" to "j").
bool isCompressedTable(char c) {
    return c == '/' || c == '\\' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'j');
}

bool isCompressedPosition(std::string_view text) {
    return text.size() >= kCompressedWidth && isCompressedTable(text[0]) &&
           std::all_of(text.begin() + 1, text.begin() + 1 + 2 * kBase91Width, isBase91);
}

double base91(std::string_view digits) {
    long value = 0;
    for (const char c : digits.substr(0, kBase91Width)) {
        value = value * 91 + (c - '!');
    }
    return static_cast<double>(value);
}

// Compressed: the position goes out in the same texts as an uncompressed one, minutes cut to
// hundredths; course, speed, range, altitude and the type byte are not used.
void readCompressed(DecodeContext& ctx, std::string_view text) {
    ctx.isCompressed = true;
    if (text.size() > kCompressedWidth) {
        ctx.other.assign(text.substr(kCompressedWidth));
    }
    const double latitude = 90.0 - base91(text.substr(1)) / kLatitudeUnitsPerDegree;
    const double longitude =
        -180.0 + base91(text.substr(1 + kBase91Width)) / kLongitudeUnitsPerDegree;
    if (latitude < -90.0 || longitude > 180.0) {
        ctx.Lat.clear();
        ctx.Lon.clear();
        return;
    }
    writeAprsDegrees(latitude, true, ctx.Lat);
    writeAprsDegrees(longitude, false, ctx.Lon);
}

// Latitude, table, longitude and symbol, copied as they stand; the comment follows them.
void readUncompressed(DecodeContext& ctx, std::string_view text) {
    if (text.size() > kPositionWidth) {
        ctx.other.assign(text.substr(kPositionWidth));
    }
    ctx.Lat.assign(text.substr(0, kLatitudeWidth));
    if (text.size() < kLatitudeAndTable) {
        ctx.fail();
    } else {
        text.remove_prefix(kLatitudeAndTable);
    }
    ctx.Lon.assign(text.substr(0, kLongitudeWidth));
    ctx.positionText = text;
}

} // namespace

// Uncompressed texts are taken first and kept whenever they pass the final check, so only a
// report they leave without a position is read as compressed or with lower-case hemispheres.
// Compressed positions come only from the reports that carry them, never from the rewrite of
// an NMEA sentence or a Mic-E report.
void positionStage(DecodeContext& ctx) {
    ctx.savedText = ctx.positionText;
    std::string_view text = ctx.positionText;
    if (text.empty() || !isPositionType(text[0])) {
        ctx.positionText = {};
        ctx.Lat.clear();
        ctx.Lon.clear();
        return;
    }
    const bool stampedAsTheLayoutSays = hasTimeStampOrNone(text);
    text = withoutPrefix(text);
    readUncompressed(ctx, text);
    if (isAccepted(ctx.Lat, ctx.Lon)) {
        return;
    }
    if (!ctx.isRewritten && stampedAsTheLayoutSays && isCompressedPosition(text)) {
        readCompressed(ctx, text);
    } else {
        acceptLowerCaseHemispheres(ctx, text);
    }
}

char finalStage(DecodeContext& ctx) {
    if (!isAccepted(ctx.Lat, ctx.Lon) || !liesOnTheGlobe(ctx.Lat, ctx.Lon)) {
        ctx.Lat.clear();
        ctx.Lon.clear();
    }
    // Locators in a DX report name the heard station, not the sender; the characters of a
    // compressed position can spell a locator by chance, and a rewrite is no text of the
    // sender's.
    if (ctx.Lat.empty() && !ctx.isCompressed && !ctx.isRewritten &&
        !contains(ctx.savedText, "DX:")) {
        const std::string_view locator = findGridLocator(ctx.savedText);
        if (!locator.empty()) {
            gridLocatorToAprs(locator, ctx.Lat, ctx.Lon);
        }
    }
    return ctx.kind == kKindObject ? kKindObject : kKindPosition;
}

} // namespace velmora::aprs_detail
