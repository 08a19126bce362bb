// KISS frames cut from a byte stream at FENDs and unescaped; data frames written escaped.
#include "core/link/kiss_stream.h"

namespace velmora {
namespace {

// FESC then TFEND gives FEND, FESC then TFESC gives FESC, and FESC then any other byte gives that
// byte alone, with the FESC dropped.
std::string unescape(std::string_view body) {
    std::string out;
    out.reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == kKissFesc && i + 1 < body.size()) {
            const char next = body[++i];
            out.push_back(next == kKissTfend ? kKissFend : next == kKissTfesc ? kKissFesc : next);
        } else if (body[i] != kKissFesc) {
            out.push_back(body[i]);
        }
    }
    return out;
}

} // namespace

std::string writeKissDataFrame(unsigned port, std::string_view ax25) {
    std::string out(1, kKissFend);
    // Only the low four bits of port are used, so port 16 would be written as port 0; the low
    // nibble 0 marks a data frame.
    out.push_back(static_cast<char>((port & 0x0F) << 4));
    for (const char c : ax25) {
        if (c == kKissFend) {
            // Each FEND or FESC in the payload takes two bytes, so the frame is at most 2 *
            // ax25.size() + 3 bytes long.
            out += {kKissFesc, kKissTfend};
        } else if (c == kKissFesc) {
            out += {kKissFesc, kKissTfesc};
        } else {
            out.push_back(c);
        }
    }
    out.push_back(kKissFend);
    return out;
}

void KissStreamReader::append(std::string_view bytes) {
    // Consumed bytes are erased once per append rather than once per frame, so next() only has to
    // move start_ forward.
    if (start_ > 0) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    buffer_.append(bytes);
}

std::optional<KissFrame> KissStreamReader::next() {
    for (;;) {
        const std::size_t fend = buffer_.find(kKissFend, start_);
        if (fend == std::string::npos) {
            // More unread bytes than any accepted escaped body can hold and still no FEND:
            // everything goes, and since clear() also resets synced_, the bytes up to the next
            // FEND are thrown away as well.
            if (buffer_.size() - start_ > 2 * kMaxFrame + 2) {
                clear(); // no FEND in sight: never grow without end
            }
            return std::nullopt;
        }
        const std::string_view body = std::string_view(buffer_).substr(start_, fend - start_);
        // The first FEND only synchronises, so bytes before it are discarded; two FENDs in a row
        // give an empty body, which is skipped.
        const bool wasSynced = synced_;
        synced_ = true;
        start_ = fend + 1;
        // An escaped body over 2 * kMaxFrame + 1 bytes is rejected before unescaping, since it is
        // too long to be worth copying.
        if (!wasSynced || body.empty() || body.size() > 2 * kMaxFrame + 1) {
            continue;
        }
        std::string data = unescape(body);
        // data still holds the command byte, so up to kMaxFrame bytes of AX.25 remain after it.
        if (data.empty() || data.size() > kMaxFrame + 1) { // a lone FESC unescapes to nothing
            continue;
        }
        KissFrame frame;
        const auto command = static_cast<std::uint8_t>(data[0]);
        frame.port = command >> 4;
        frame.command = command & 0x0F;
        frame.data = data.substr(1);
        return frame;
    }
}

void KissStreamReader::clear() {
    buffer_.clear();
    start_ = 0;
    synced_ = false;
}

} // namespace velmora
