// Frame reassembly for the engine's byte stream: explicit little-endian reads of the header.
#include "core/link/agw_stream.h"

namespace velmora {
namespace {

// The same offsets writeAgwFrame() writes; the length field at 28 is four bytes wide.
constexpr std::size_t kPortOffset = 0;
constexpr std::size_t kKindOffset = 4;
constexpr std::size_t kPidOffset = 6;
constexpr std::size_t kCallFromOffset = 8;
constexpr std::size_t kCallToOffset = 18;
constexpr std::size_t kLengthOffset = 28;

std::uint8_t byteAt(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint8_t>(bytes[offset]);
}

// Reads from the highest byte down, so bytes 08 01 00 00 give 0x108, which is 264.
std::uint32_t readLittleEndian32(std::string_view bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;) {
        value = (value << 8) | byteAt(bytes, offset + i);
    }
    return value;
}

std::string readCallField(std::string_view bytes, std::size_t offset) {
    const std::string_view field = bytes.substr(offset, kAgwCallFieldSize);
    // The field is cut at its first zero byte; a ten-character call with no zero is kept whole.
    return std::string(field.substr(0, field.find('\0')));
}

// parseAgwFrame() has already checked that the header and dataLength bytes of data are all there.
AgwFrame readFrame(std::string_view bytes, std::uint32_t dataLength) {
    AgwFrame frame;
    frame.port = byteAt(bytes, kPortOffset);
    frame.kind = bytes[kKindOffset];
    frame.pid = byteAt(bytes, kPidOffset);
    frame.callFrom = readCallField(bytes, kCallFromOffset);
    frame.callTo = readCallField(bytes, kCallToOffset);
    frame.data = std::string(bytes.substr(kAgwHeaderSize, dataLength));
    return frame;
}

} // namespace

AgwParseResult parseAgwFrame(std::string_view bytes) {
    AgwParseResult result;
    if (bytes.size() < kAgwHeaderSize) {
        return result;
    }
    result.dataLength = readLittleEndian32(bytes, kLengthOffset);
    // The length is checked before waiting for the data, so an out-of-step header is reported at
    // once rather than waiting for up to four gigabytes.
    if (result.dataLength > kAgwMaxDataLength) {
        result.status = AgwParseStatus::Bad;
        return result;
    }
    // No overflow here: dataLength is at most kAgwMaxDataLength.
    const std::size_t frameSize = kAgwHeaderSize + result.dataLength;
    if (bytes.size() < frameSize) {
        return result;
    }
    result.status = AgwParseStatus::Complete;
    result.frame = readFrame(bytes, result.dataLength);
    result.consumed = frameSize;
    return result;
}

void AgwStreamReader::append(std::string_view bytes) {
    // Handed-out bytes are dropped only when more arrive, so next() never moves the buffer for
    // each frame it takes.
    if (start_ > 0) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    buffer_.append(bytes);
}

AgwParseResult AgwStreamReader::next() {
    // Incomplete and bad results consume nothing, so a bad header is read again at every call and
    // stays bad until clear().
    AgwParseResult result = parseAgwFrame(std::string_view(buffer_).substr(start_));
    start_ += result.consumed;
    // Once everything has been handed out the buffer is emptied, so the next append() has nothing
    // to erase.
    if (start_ == buffer_.size()) {
        clear();
    }
    return result;
}

void AgwStreamReader::clear() {
    buffer_.clear();
    start_ = 0;
}

} // namespace velmora
