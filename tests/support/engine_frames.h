// The bytes of a frame as the engine writes it, built here apart from the program's own writer.
#pragma once

#include "core/link/agw_frame.h"

#include <cstdint>
#include <string>

namespace velmora::testing {

inline std::string littleEndian32(std::uint32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
    return out;
}

// A call filled up to its 10-byte field with zero bytes.
inline std::string callField(const std::string& call) {
    return call + std::string(10 - call.size(), '\0');
}

// The 36-byte header announcing `announced` data bytes, then the frame's data.
inline std::string engineFrameBytes(const AgwFrame& f, std::uint32_t announced) {
    using namespace std::string_literals;
    return static_cast<char>(f.port) + "\0\0\0"s + f.kind + "\0"s + static_cast<char>(f.pid) +
           "\0"s + callField(f.callFrom) + callField(f.callTo) + littleEndian32(announced) +
           "\0\0\0\0"s + f.data;
}

inline std::string engineFrameBytes(const AgwFrame& f) {
    return engineFrameBytes(f, static_cast<std::uint32_t>(f.data.size()));
}

} // namespace velmora::testing
