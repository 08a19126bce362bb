// Cuts the bytes of a serial receiver or of gpsd's socket into lines, whatever the chunks they
// arrive in. A line longer than any receiver writes is dropped whole, so noise on a serial port
// cannot make the buffer grow.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class GpsLineSplitter {
public:
    // Longer than gpsd's longest SKY report; NMEA sentences are at most 82 bytes.
    static constexpr std::size_t kMaxLine = 16384;

    void append(std::string_view bytes);
    // The next whole line, without its LF or CR LF; nothing until one has come in full.
    [[nodiscard]] std::optional<std::string> next();
    [[nodiscard]] std::size_t buffered() const { return buffer_.size() - start_; }

private:
    std::string buffer_;
    std::size_t start_ = 0;
    bool droppingLine_ = false; // inside a line already too long, until its end
};

} // namespace velmora
