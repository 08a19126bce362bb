// Cutting the APRS-IS byte stream into lines.
#include "core/link/aprs_is_lines.h"

namespace velmora {

void AprsIsLineReader::append(std::string_view bytes) {
    if (start_ > 0 && start_ >= buffer_.size() / 2) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    buffer_.append(bytes);
}

void AprsIsLineReader::clear() {
    buffer_.clear();
    start_ = 0;
    droppingRest_ = false;
}

std::optional<AprsIsLine> AprsIsLineReader::next() {
    for (;;) {
        const std::string_view waiting = std::string_view(buffer_).substr(start_);
        const std::size_t end = waiting.find('\n');
        if (end == std::string_view::npos) {
            return partLine(waiting);
        }
        start_ += end + 1;
        if (droppingRest_) {
            droppingRest_ = false;
            continue;
        }
        std::string_view text = waiting.substr(0, end);
        if (text.ends_with('\r')) {
            text.remove_suffix(1);
        }
        const bool cut = text.size() > kAprsIsMaxLine;
        if (auto line = lineOf(text.substr(0, kAprsIsMaxLine), cut)) {
            return line;
        }
    }
}

// Bytes without a line end yet: nothing while they may still be a whole line (with one CR more);
// past that the line is cut and the rest of it dropped as it comes.
std::optional<AprsIsLine> AprsIsLineReader::partLine(std::string_view waiting) {
    if (!droppingRest_ && waiting.size() <= kAprsIsMaxLine + 1) {
        return std::nullopt;
    }
    auto line = droppingRest_ ? std::nullopt : lineOf(waiting.substr(0, kAprsIsMaxLine), true);
    buffer_.clear();
    start_ = 0;
    droppingRest_ = true;
    return line;
}

std::optional<AprsIsLine> AprsIsLineReader::lineOf(std::string_view text, bool cut) const {
    if (text.empty()) {
        return std::nullopt;
    }
    return AprsIsLine{text.front() == '#' ? AprsIsLineKind::Comment : AprsIsLineKind::Packet,
                      std::string(text), cut};
}

} // namespace velmora
