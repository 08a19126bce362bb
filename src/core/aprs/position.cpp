// Decoder position stage and final stage: latitude, longitude and comment of an uncompressed
// position, the check of the result, and the grid-locator fallback.
#include "core/aprs/decode_context.h"

namespace velmora::aprs_detail {

namespace {

constexpr std::size_t kTimeStampedPrefix = 8; // "@" and a 7-character time stamp
constexpr std::size_t kLatitudeWidth = 8;
constexpr std::size_t kLatitudeAndTable = 9;
constexpr std::size_t kLongitudeWidth = 9;
constexpr std::size_t kPositionWidth = 19; // latitude, table, longitude, symbol

bool endsWithEither(const std::string& text, char first, char second) {
    return !text.empty() && (text.back() == first || text.back() == second);
}

std::string_view withoutPrefix(std::string_view text) {
    if (text[0] != '@') {
        return text.substr(1);
    }
    return text.size() > kTimeStampedPrefix ? text.substr(kTimeStampedPrefix) : text;
}

} // namespace

void positionStage(DecodeContext& ctx) {
    ctx.savedText = ctx.positionText;
    std::string_view text = ctx.positionText;
    if (text.empty() || (text[0] != '!' && text[0] != '=' && text[0] != '@')) {
        ctx.positionText = {};
        ctx.Lat.clear();
        ctx.Lon.clear();
        return;
    }
    text = withoutPrefix(text);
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

char finalStage(DecodeContext& ctx) {
    if (!endsWithEither(ctx.Lat, 'N', 'S') || !endsWithEither(ctx.Lon, 'E', 'W')) {
        ctx.Lat.clear();
        ctx.Lon.clear();
    }
    // Locators in a DX report name the heard station, not the sender.
    if (ctx.Lat.empty() && !contains(ctx.savedText, "DX:")) {
        const std::string_view locator = findGridLocator(ctx.savedText);
        if (!locator.empty()) {
            gridLocatorToAprs(locator, ctx.Lat, ctx.Lon);
        }
    }
    return ctx.kind == kKindObject ? kKindObject : kKindPosition;
}

} // namespace velmora::aprs_detail
