// decodeRX: runs the report stages over one monitor text in their fixed order.
#include "core/aprs/decoder.h"

#include "core/aprs/decode_context.h"

#include <algorithm>

namespace velmora {

namespace aprs_detail {

// The one message of every failing step: all of them are invalid arguments to a text operation.
constexpr std::string_view kInvalidArgument = "Invalid argument to a text operation";

void DecodeContext::fail() {
    errors.append(formatErrorRecord(kInvalidArgument, ErrorSource::Decoder, DataIN));
}

void ShortText::append(std::string_view text) {
    // Callers stay far below the capacity; cutting keeps a miscount from writing past the end.
    const std::size_t count = std::min(text.size(), kCapacity - size_);
    std::copy_n(text.data(), count, chars_.data() + size_);
    size_ += count;
}

} // namespace aprs_detail

char decodeRX(const std::string& DataIN, std::string& Lat, std::string& Lon, std::string& from,
              std::string& digi, std::string& other, std::string& toStation, ErrorLog& errors) {
    using namespace aprs_detail;
    // The stages read DataIN through views while they write the out-values, so a text that is
    // also an out-value is decoded from a copy.
    for (const std::string* out : {&Lat, &Lon, &from, &digi, &other, &toStation}) {
        if (out == &DataIN) {
            const std::string copy = DataIN;
            return decodeRX(copy, Lat, Lon, from, digi, other, toStation, errors);
        }
    }
    DecodeContext ctx(DataIN, Lat, Lon, from, digi, other, toStation, errors);
    splitMonitorText(ctx);
    readSourceAndWrapper(ctx);
    readPath(ctx);
    readDestination(ctx);
    normalisePath(ctx);
    if (const char kind = tildeMessageStage(ctx)) {
        return kind;
    }
    if (const char kind = colonMessageStage(ctx)) {
        return kind;
    }
    objectStage(ctx);
    nmeaStage(ctx);
    micEStage(ctx);
    if (const char kind = statusStage(ctx)) {
        return kind;
    }
    positionStage(ctx);
    return finalStage(ctx);
}

} // namespace velmora
