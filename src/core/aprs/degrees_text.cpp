// Decimal degrees as an APRS coordinate text, written without building strings on the way: the
// decoder writes two for every compressed position it reads.
#include "core/aprs/decode_context.h"
#include "core/aprs/fixed_text.h"
#include "core/geo/coordinates.h"

#include <cmath>

namespace velmora::aprs_detail {

namespace {

constexpr long long kTenMillion = 10'000'000;
constexpr long long kBillion = 1'000'000'000;

} // namespace

// The text convertDecimaltoLatORLon writes without a dot: the degrees rounded to 7 decimals,
// their fraction as minutes rounded to 9 decimals and cut to hundredths. The rare value whose
// rounding the double products cannot tell is handed to that procedure itself.
void writeAprsDegrees(double degrees, bool isLatitude, std::string& out) {
    const auto tenMillionths = roundedProduct(std::fabs(degrees), static_cast<double>(kTenMillion));
    const auto minuteBillionths =
        tenMillionths ? roundedProduct(static_cast<double>(*tenMillionths % kTenMillion) /
                                           static_cast<double>(kTenMillion) * 60.0,
                                       static_cast<double>(kBillion))
                      : std::nullopt;
    if (!minuteBillionths) {
        out = convertDecimaltoLatORLon(degrees, isLatitude, false);
        return;
    }
    const bool negative = degrees < 0;
    LineWriter text;
    text.padded(*tenMillionths / kTenMillion, isLatitude ? 2 : 3)
        .padded(*minuteBillionths / kBillion, 2)
        .text(".")
        .padded(*minuteBillionths / kTenMillion % 100, 2)
        .text(isLatitude ? (negative ? "S" : "N") : (negative ? "W" : "E"));
    out.assign(text.view());
}

} // namespace velmora::aprs_detail
