// One frame of the AGW engine's TCP interface: a 36-byte header and its data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

inline constexpr std::size_t kAgwHeaderSize = 36;

// What one header field and one byte-wide length can carry in the frames the program writes.
inline constexpr std::size_t kAgwCallFieldSize = 10;
inline constexpr std::size_t kAgwMaxWrittenData = 255;
inline constexpr unsigned kAgwMaxPort = 255;

struct AgwFrame {
    std::uint8_t port = 0;
    char kind = 0;        // data kind letter at offset 4
    std::uint8_t pid = 0; // protocol id at offset 6
    std::string callFrom; // offset 8, zero bytes removed
    std::string callTo;   // offset 18, zero bytes removed
    std::string data;     // bytes after the header, one character per byte

    bool operator==(const AgwFrame&) const = default;
};

// The bytes of one frame as the program sends it: port, kind, the two calls filled up with
// zero bytes, the data length as one byte, then the data (for kind "V" the via block and the
// text together). Nothing when a call is over 10 characters, the data over 255 bytes or the
// port over 255, since the frame could not carry them.
std::optional<std::string> writeAgwFrame(unsigned port, char kind, const std::string& callFrom,
                                         const std::string& callTo, const std::string& data);

} // namespace velmora
