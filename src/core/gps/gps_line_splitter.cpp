/*
 * Collects serial or socket chunks through append(); next() hands out whole lines. start_ marks
 * the prefix already handed out, which append() compacts lazily. droppingLine_ carries an overlong
 * line's dropping across appends until its LF arrives.
 */
#include "core/gps/gps_line_splitter.h"

namespace velmora {

void GpsLineSplitter::append(std::string_view bytes) {
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    } else if (start_ >= buffer_.size() / 2) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    buffer_.append(bytes);
}

std::optional<std::string> GpsLineSplitter::next() {
    while (true) {
        const std::size_t end = buffer_.find('\n', start_);
        if (end == std::string::npos) {
            // With no LF yet and more than kMaxLine bytes pending, the bytes are thrown away, and
            // everything up to the next LF is then skipped as one dropped line.
            if (buffered() > kMaxLine) {
                droppingLine_ = true;
                buffer_.clear();
                start_ = 0;
            }
            return std::nullopt;
        }
        std::string_view line(buffer_.data() + start_, end - start_);
        start_ = end + 1;
        const bool dropped = droppingLine_ || line.size() > kMaxLine;
        droppingLine_ = false;
        if (dropped) {
            continue;
        }
        // Only one CR is removed, so "GGA\r\r\n" comes out as "GGA\r".
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return std::string(line);
    }
}

} // namespace velmora
