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

Result LineDecoder::read(std::string_view line) {
    switch (input_) {
    case Input::Tnc2:
        return tnc2ToMonitorText(line, timeOfDay_, monitor_);
    case Input::Monitor:
        return unescapeMonitorText(line, monitor_);
    case Input::Raw:
        break;
    }
    Result read = readHexFrame(line, frame_);
    if (read.ok) {
        ax25ToMonitorText(frame_, {0, timeOfDay_}, monitor_);
    }
    return read;
}

Result LineDecoder::decode(std::string_view line, std::string& out) {
    Result read = this->read(line);
    if (!read.ok) {
        appendErrorJson(read.error, out);
        return read;
    }
    // Each line starts from empty out-values, as the reception handler hands them in.
    report_.clear();
    log_.count = 0;
    if (input_ == Input::Raw) {
        decodeRX(monitor_, report_, log_, heardPath(frame_));
    } else {
        decodeRX(monitor_, report_, log_);
    }
    appendDecodeJson(report_, log_.count, out);
    return read;
}

} // namespace velmora
