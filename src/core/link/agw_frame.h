// One frame of the AGW engine's TCP interface: a 36-byte header and its data.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

inline constexpr std::size_t kAgwHeaderSize = 36;

struct AgwFrame {
    std::uint8_t port = 0;
    char kind = 0;         // data kind letter at offset 4
    std::uint8_t pid = 0;  // protocol id at offset 6
    std::string callFrom;  // offset 8, zero bytes removed
    std::string callTo;    // offset 18, zero bytes removed
    std::string data;      // bytes after the header, one character per byte
};

} // namespace velmora
