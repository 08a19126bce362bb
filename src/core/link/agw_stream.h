// Cutting the AGW engine's TCP byte stream into whole frames by the header's length field.
#pragma once

#include "core/link/agw_frame.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// A header announcing more data than this means the stream is out of step: no AX.25 frame's
// monitor text comes near it, and it bounds what every stored text of a frame can cost.
inline constexpr std::uint32_t kAgwMaxDataLength = 8 * 1024;

enum class AgwParseStatus { Complete, Incomplete, Bad };

struct AgwParseResult {
    AgwParseStatus status = AgwParseStatus::Incomplete;
    AgwFrame frame;               // filled when complete
    std::size_t consumed = 0;     // bytes of the frame when complete, else 0
    std::uint32_t dataLength = 0; // the header's length field, once the header is there
};

// Reads the first frame of bytes: complete when the header and all its data are there,
// incomplete when more must arrive, bad when the header announces more than
// kAgwMaxDataLength.
[[nodiscard]] AgwParseResult parseAgwFrame(std::string_view bytes);

// Keeps what has arrived until it makes whole frames, so that frames split across reads or
// packed together in one read each come out once, whole, in order.
class AgwStreamReader {
public:
    void append(std::string_view bytes);
    // The next whole frame, taken out of the buffer; incomplete until more arrives; bad once
    // the stream is out of step (it stays bad until clear()).
    AgwParseResult next();
    void clear();
    std::size_t buffered() const { return buffer_.size() - start_; }

private:
    std::string buffer_;
    std::size_t start_ = 0; // bytes of buffer_ already handed out
};

} // namespace velmora
