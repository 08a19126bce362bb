// Decoder stages for reports other than plain positions: "~" and ":" messages, bulletins,
// objects, items and status reports.
#include "core/aprs/decode_context.h"

#include <algorithm>

namespace velmora::aprs_detail {

namespace {

constexpr std::size_t kObjectPositionStart = 18; // ";", name, live mark, time stamp
constexpr std::size_t kItemNameShortest = 3;
constexpr std::size_t kItemNameLongest = 9;

bool isBulletinAddressee(std::string_view addressee) {
    return startsWithNoCase(addressee, "BLN");
}

// Six digits and "z", "/" or "h" after the ">".
bool startsWithTimeStamp(std::string_view status) {
    if (status.size() < 8 || !std::all_of(status.begin() + 1, status.begin() + 7, isDigitAscii)) {
        return false;
    }
    return status[7] == 'z' || status[7] == '/' || status[7] == 'h';
}

// The sender's six-character locator and a symbol (table "/" or "\\", then the code) open the
// text: the status places its sender, as a locator beacon does.
bool startsWithLocatorAndSymbol(std::string_view status) {
    constexpr std::size_t kLocatorEnd = 7;
    return status.size() > kLocatorEnd + 1 &&
           isMaidenheadLocator(status.substr(1, kLocatorEnd - 1)) &&
           (status[kLocatorEnd] == '/' || status[kLocatorEnd] == '\\') &&
           status[kLocatorEnd + 1] > ' ' && status[kLocatorEnd + 1] <= '~';
}

} // namespace

char tildeMessageStage(DecodeContext& ctx) {
    if (ctx.infoField.size() <= 5 || ctx.infoField[0] != '~') {
        return 0;
    }
    ctx.toStation.assign(ctx.destination);
    ctx.other.assign(ctx.infoField.substr(1));
    std::replace(ctx.other.begin(), ctx.other.end(), '~', '{');
    return contains(ctx.other, "{") ? kKindMessage : 0;
}

char colonMessageStage(DecodeContext& ctx) {
    if (!ctx.infoField.starts_with(':')) {
        return 0;
    }
    const std::string_view rest = ctx.infoField.substr(1);
    const auto colon = rest.find(':');
    if (colon == std::string_view::npos) {
        ctx.fail();
        ctx.other.assign(rest);
    } else {
        ctx.toStation.assign(trimBlanks(rest.substr(0, colon)));
        ctx.other.assign(rest.substr(colon + 1));
    }
    if (contains(ctx.other, "{")) {
        return kKindMessage;
    }
    return isBulletinAddressee(ctx.toStation) ? kKindBulletin : 0;
}

void objectStage(DecodeContext& ctx) {
    if (!ctx.payload.starts_with(';')) {
        return;
    }
    ctx.from.assign(trimBlanks(ctx.payload.substr(1, 9)));
    if (ctx.payload.size() < kObjectPositionStart) {
        ctx.fail();
    } else {
        // The live/killed mark and the time stamp are not used: a killed object still shows.
        ctx.objectPayload.assign(1, '=');
        ctx.objectPayload.append(ctx.payload.substr(kObjectPositionStart));
        ctx.payload = ctx.objectPayload;
    }
    ctx.kind = kKindObject;
}

// An item is an object without a time stamp: ")", a name of 3 to 9 characters ended by the live
// "!" or killed "_" mark, then the position. It is recorded like an object, a killed one too.
void itemStage(DecodeContext& ctx) {
    if (!ctx.payload.starts_with(')')) {
        return;
    }
    const std::size_t mark = ctx.payload.find_first_of("!_", 1);
    if (mark == std::string_view::npos || mark - 1 < kItemNameShortest ||
        mark - 1 > kItemNameLongest) {
        return;
    }
    ctx.from.assign(trimBlanks(ctx.payload.substr(1, mark - 1)));
    ctx.objectPayload.assign(1, '=');
    ctx.objectPayload.append(ctx.payload.substr(mark + 1));
    ctx.payload = ctx.objectPayload;
    ctx.kind = kKindObject;
}

char statusStage(DecodeContext& ctx) {
    if (!ctx.payload.starts_with('>')) {
        return 0;
    }
    // Most stations send no time stamp; their text starts right after the ">".
    ctx.other.assign(tail(ctx.payload, startsWithTimeStamp(ctx.payload) ? 8 : 1));
    if (startsWithLocatorAndSymbol(ctx.payload)) {
        gridLocatorToAprs(ctx.payload.substr(1, 6), ctx.Lat, ctx.Lon);
    }
    return kKindStatus;
}

} // namespace velmora::aprs_detail
