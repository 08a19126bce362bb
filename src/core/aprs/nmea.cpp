// Decoder NMEA stage: a "$GPGGA" or "$GPRMC" sentence becomes an APRS position text.
#include "core/aprs/decode_context.h"

namespace velmora::aprs_detail {

namespace {

// Positions count from 1 here, as the field arithmetic of the sentences is written that way.

// The first "," at or after position q, 0 when there is none.
std::size_t commaFrom(std::string_view text, std::size_t q) {
    q = q == 0 ? 1 : q;
    if (q > text.size()) {
        return 0;
    }
    const auto found = text.find(',', q - 1);
    return found == std::string_view::npos ? 0 : found + 1;
}

// The n characters from position q on (q >= 1), fewer when the text ends sooner.
std::string_view charactersAt(std::string_view text, std::size_t q, std::size_t n) {
    return q > text.size() ? std::string_view{} : text.substr(q - 1, n);
}

// Fields are cut, not parsed: latitude keeps 7 characters and longitude 8, so further decimals
// fall away. `latitudeSkip` finds the comma after a latitude field of the usual width.
void sentenceToPosition(std::string_view sentence, int commasBeforeLatitude,
                        std::size_t latitudeSkip, ShortText& result) {
    std::size_t p = 1;
    for (int i = 0; i < commasBeforeLatitude; ++i) {
        p = commaFrom(sentence, p) + 1;
    }
    result.clear();
    result.append('=');
    result.append(charactersAt(sentence, p, 7));
    p = commaFrom(sentence, p + latitudeSkip);
    result.append(charactersAt(sentence, p + 1, 1));
    p = commaFrom(sentence, p + 1);
    result.append('/');
    result.append(charactersAt(sentence, p + 1, 8));
    p = commaFrom(sentence, p + 9);
    result.append(charactersAt(sentence, p + 1, 1));
    result.append('>');
}

} // namespace

void nmeaStage(DecodeContext& ctx) {
    ctx.positionText = ctx.payload;
    if (!contains(ctx.positionText, "$GP")) {
        return; // no sentence: most reports
    }
    if (contains(ctx.positionText, "$GPGGA")) {
        sentenceToPosition(ctx.positionText, 2, 8, ctx.nmeaText);
        ctx.positionText = ctx.nmeaText.view();
        ctx.isRewritten = true;
    }
    if (contains(ctx.positionText, "$GPRMC")) {
        ShortText converted;
        sentenceToPosition(ctx.positionText, 3, 7, converted);
        ctx.nmeaText = converted;
        ctx.positionText = ctx.nmeaText.view();
        ctx.isRewritten = true;
    }
}

} // namespace velmora::aprs_detail
