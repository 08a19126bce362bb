// KISS framing of AX.25 frames on a byte stream (KISS over TCP): FEND between frames, FESC
// escapes, and a command byte whose high nibble is the port.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr char kKissFend = '\xC0';
inline constexpr char kKissFesc = '\xDB';
inline constexpr char kKissTfend = '\xDC';
inline constexpr char kKissTfesc = '\xDD';

struct KissFrame {
    std::uint8_t port = 0;    // high nibble of the command byte
    std::uint8_t command = 0; // low nibble: 0 is a data frame
    std::string data;         // unescaped

    bool operator==(const KissFrame&) const = default;
};

// A data frame for `port` (0 to 15) carrying `ax25`, escaped and between two FENDs.
std::string writeKissDataFrame(unsigned port, std::string_view ax25);

// Keeps what has arrived until FENDs close whole frames, so that frames split across reads or
// packed into one each come out once, whole, in order. Bytes before the first FEND, empty
// frames and frames longer than kMaxFrame are dropped; a FESC followed by anything but TFEND
// or TFESC keeps that byte as it is.
class KissStreamReader {
public:
    static constexpr std::size_t kMaxFrame = 4096;

    void append(std::string_view bytes);
    [[nodiscard]] std::optional<KissFrame> next();
    void clear();

private:
    std::string buffer_;
    std::size_t start_ = 0;
    bool synced_ = false; // a FEND has been seen
};

} // namespace velmora
