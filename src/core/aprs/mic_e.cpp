// Decoder Mic-E stage: latitude from the destination, longitude from the information field,
// rewritten as an uncompressed APRS position text.
#include "core/aprs/decode_context.h"

#include <charconv>

namespace velmora::aprs_detail {

namespace {

// Each longitude byte's value is its character code minus this offset, so a code of 108 gives 80.
constexpr int kMicEOffset = 28;
constexpr std::string_view kNoFixEast = "=0000.00N/00000.00E";
constexpr std::string_view kNoFixWest = "=0000.00N/00000.00W";

enum class MicERow { Low, High, Other }; // "0"-"9"/"A"-"L", "P"-"Z", anything else

// The row decides both hemispheres and whether the longitude gains 100 degrees. A character in
// neither row (including the 0 used for a missing one) is Other.
MicERow rowOf(char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'L')) {
        return MicERow::Low;
    }
    return c >= 'P' && c <= 'Z' ? MicERow::High : MicERow::Other;
}

// The latitude digit of a destination character: a digit, a blank (ambiguity) or 0 for none.
char latitudeDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c;
    }
    if (c >= 'A' && c <= 'J') {
        return static_cast<char>('0' + (c - 'A'));
    }
    if (c >= 'P' && c <= 'Y') {
        return static_cast<char>('0' + (c - 'P'));
    }
    // Characters outside both rows give 0, which appendDigit skips. A short or odd destination
    // therefore yields fewer digits rather than a failure.
    return c == 'K' || c == 'L' || c == 'Z' ? ' ' : 0;
}

// A destination shorter than six characters reads as 0 past its end, so nothing is appended for
// those places.
char destinationChar(std::string_view destination, std::size_t index) {
    return index < destination.size() ? destination[index] : 0;
}

void appendDigit(ShortText& text, char c) {
    if (const char digit = latitudeDigit(c)) {
        text.append(digit);
    }
}

// An Other-row character adds no hemisphere letter at all.
void appendHemisphere(ShortText& text, char c, char high, char low) {
    const MicERow row = rowOf(c);
    if (row != MicERow::Other) {
        text.append(row == MicERow::High ? high : low);
    }
}

void appendNumber(ShortText& text, int value) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

int codeAt(std::string_view info, std::size_t index) {
    return static_cast<unsigned char>(info[index]);
}

void appendLongitude(ShortText& text, std::string_view info, char d5) {
    // Example: destination character 4 in the P-Z row and info[1] with code 108 gives 100 + 80 =
    // 180, folded by the next line to 100 degrees. A sum from 190 to 199 folds to 0 to 9.
    int degrees = (rowOf(d5) == MicERow::High ? 100 : 0) + codeAt(info, 1) - kMicEOffset;
    if (degrees >= 180 && degrees <= 189) {
        degrees -= 80;
    } else if (degrees >= 190 && degrees <= 199) {
        degrees -= 190;
    }
    // Example: code 104 gives 76 and wraps to 16 minutes.
    int minutes = codeAt(info, 2) - kMicEOffset;
    if (minutes >= 60) {
        minutes -= 60;
    }
    const int hundredths = codeAt(info, 3) - kMicEOffset;
    // Degrees are padded to three digits and minutes to two; hundredths below 10 get a zero after
    // the point, giving "DDDMM.mm".
    text.append(degrees < 10 ? "00" : degrees < 100 ? "0" : "");
    appendNumber(text, degrees);
    text.append(minutes < 10 ? "0" : "");
    appendNumber(text, minutes);
    text.append(hundredths > 9 ? "." : ".0");
    appendNumber(text, hundredths);
}

} // namespace

// Builds "=" + latitude digits + hemisphere + "/" + longitude + hemisphere + symbol. The only
// failure is an information field shorter than 4 bytes, which leaves `result` empty.
bool decodeMicE(std::string_view info, std::string_view destination, ShortText& result) {
    result.clear();
    if (info.size() < 4) {
        return false;
    }
    result.append('=');
    for (std::size_t i = 0; i < 4; ++i) {
        appendDigit(result, destinationChar(destination, i));
    }
    result.append('.');
    appendDigit(result, destinationChar(destination, 4));
    appendDigit(result, destinationChar(destination, 5));
    // Destination character 3 gives the latitude hemisphere, character 4 the 100-degree offset and
    // character 5 the longitude hemisphere.
    appendHemisphere(result, destinationChar(destination, 3), 'N', 'S');
    result.append('/');
    appendLongitude(result, info, destinationChar(destination, 4));
    appendHemisphere(result, destinationChar(destination, 5), 'W', 'E');
    if (info.size() >= 8) {
        result.append(info[7]); // symbol code
    }
    return true;
}

void micEStage(DecodeContext& ctx) {
    if (!ctx.positionText.starts_with('\'') && !ctx.positionText.starts_with('`')) {
        return;
    }
    // On failure micEText is empty, so the position text below becomes empty while the report
    // still counts as rewritten.
    if (!decodeMicE(ctx.positionText, ctx.destination, ctx.micEText)) {
        ctx.fail();
    }
    const std::string_view result = ctx.micEText.view();
    // A tracker without a fix sends zeros; its raw field is kept, which no later stage reads.
    if (!contains(result, kNoFixEast) && !contains(result, kNoFixWest)) {
        // isRewritten keeps positionStage from trying the compressed layout and finalStage from
        // the grid-locator fallback.
        ctx.positionText = result;
        ctx.isRewritten = true;
    }
}

} // namespace velmora::aprs_detail
