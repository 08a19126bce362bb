// decodeRX: runs the report stages over one monitor text in their fixed order.
#include "core/aprs/decoder.h"

#include "core/aprs/decode_context.h"
#include "core/aprs/report_details.h"
#include "core/aprs/symbol.h"

#include <algorithm>
#include <utility>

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

// The stages read DataIN through views while they write the report.
char decodeStages(const std::string& DataIN, DecodedReport& report, ErrorLog& errors,
                  std::optional<std::string_view> truePath) {
    DecodeContext ctx(DataIN, report, errors);
    ctx.truePath = truePath;
    splitMonitorText(ctx);
    readSourceAndWrapper(ctx);
    readPath(ctx);
    readDestination(ctx);
    normalisePath(ctx);
    const std::string_view info = ctx.payload; // as sent, before an object or item is rewritten
    if (const char kind = tildeMessageStage(ctx)) {
        return kind;
    }
    if (const char kind = colonMessageStage(ctx)) {
        return kind;
    }
    objectStage(ctx);
    itemStage(ctx);
    nmeaStage(ctx);
    micEStage(ctx);
    if (const char kind = statusStage(ctx)) {
        return kind;
    }
    positionStage(ctx);
    const char kind = finalStage(ctx);
    if (kind == kKindPosition || kind == kKindObject) {
        // Kept from frame to frame, so that its comment reuses one buffer.
        thread_local ReportDetails details;
        readReportDetails(info, ctx.destination, details);
        StationFacts& facts = report.facts;
        facts.detailLines.clear();
        appendReportDetailLines(details, facts.detailLines);
        writeShownComment(details, facts.commentText);
        if (!report.Lat.empty()) {
            facts.symbol = positionSymbol(info, ctx.destination);
            facts.motion = {details.courseDegrees, details.speedKnots};
        }
    }
    return kind;
}

} // namespace aprs_detail

void DecodedReport::clear() {
    kind = 0;
    for (std::string* field : {&Lat, &Lon, &from, &digi, &other, &toStation}) {
        field->clear();
    }
    facts.clear();
}

// The out-values are decoded as copies and handed back at the end, so DataIN may be one of them.
char decodeRX(const std::string& DataIN, std::string& Lat, std::string& Lon, std::string& from,
              std::string& digi, std::string& other, std::string& toStation, ErrorLog& errors) {
    DecodedReport report{0, Lat, Lon, from, digi, other, toStation};
    const char kind = decodeRX(DataIN, report, errors);
    Lat = std::move(report.Lat);
    Lon = std::move(report.Lon);
    from = std::move(report.from);
    digi = std::move(report.digi);
    other = std::move(report.other);
    toStation = std::move(report.toStation);
    return kind;
}

char decodeRX(const std::string& DataIN, DecodedReport& report, ErrorLog& errors) {
    report.kind = aprs_detail::decodeStages(DataIN, report, errors, std::nullopt);
    return report.kind;
}

char decodeRX(const std::string& DataIN, DecodedReport& report, ErrorLog& errors,
              std::string_view heardPath) {
    report.kind = aprs_detail::decodeStages(DataIN, report, errors, heardPath);
    return report.kind;
}

} // namespace velmora
