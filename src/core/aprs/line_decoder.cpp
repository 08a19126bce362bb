// The command-line decoder's work on one input line: monitor text, decodeRX, JSON line.
#include "core/aprs/line_decoder.h"

#include "core/aprs/decode_json.h"
#include "core/aprs/decoder.h"
#include "core/aprs/monitor_text.h"

namespace velmora {

void LineDecoder::CountingLog::append(const std::string& record) {
    ++count;
    next_.append(record);
}

LineDecoder::LineDecoder(Input input, std::string timeOfDay, ErrorLog& records)
    : input_(input), timeOfDay_(std::move(timeOfDay)), log_(records) {}

MonitorTextResult LineDecoder::decode(std::string_view line, std::string& out) {
    const MonitorTextResult read = input_ == Input::Tnc2
                                       ? tnc2ToMonitorText(line, timeOfDay_, monitor_)
                                       : unescapeMonitorText(line, monitor_);
    if (!read.ok) {
        appendErrorJson(read.error, out);
        return read;
    }
    // Each line starts from empty out-values, as the reception handler hands them in.
    for (std::string* value : {&Lat_, &Lon_, &from_, &digi_, &other_, &toStation_}) {
        value->clear();
    }
    log_.count = 0;
    const char kind = decodeRX(monitor_, Lat_, Lon_, from_, digi_, other_, toStation_, log_);
    appendDecodeJson({kind, Lat_, Lon_, from_, digi_, other_, toStation_, log_.count}, out);
    return read;
}

} // namespace velmora
