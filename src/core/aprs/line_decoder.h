// The command-line decoder's work on one input line: monitor text, decodeRX, JSON line.
#pragma once

#include "core/app/error_log.h"
#include "core/aprs/decoder.h"
#include "core/aprs/monitor_text.h"

#include <string>
#include <string_view>

namespace velmora {

class LineDecoder {
public:
    enum class Input { Tnc2, Monitor, Raw };

    // Error records of decodeRX are counted and passed on to `records`.
    LineDecoder(Input input, std::string timeOfDay, ErrorLog& records);

    // Appends one JSON line for `line` (without its line end) to `out`; when the line cannot be
    // read, an "error" line is written instead and the result says why.
    Result decode(std::string_view line, std::string& out);

    // The monitor text of the last line read.
    const std::string& monitorText() const { return monitor_; }

private:
    Result read(std::string_view line); // the line's monitor text into monitor_

    class CountingLog : public ErrorLog {
    public:
        explicit CountingLog(ErrorLog& next) : next_(next) {}
        void append(const std::string& record) override;
        std::size_t count = 0;

    private:
        ErrorLog& next_;
    };

    Input input_;
    std::string timeOfDay_;
    CountingLog log_;
    // Kept between lines so that their capacity is reused.
    std::string monitor_;
    DecodedReport report_;
    Ax25Frame frame_;
};

} // namespace velmora
