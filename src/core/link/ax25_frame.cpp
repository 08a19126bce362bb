// AX.25 address fields read and written byte by byte: six characters shifted left one bit, then
// the SSID byte with the has-been-repeated bit (bit 7) and the last-address bit (bit 0).
#include "core/link/ax25_frame.h"

#include "core/app/ascii_text.h"

namespace velmora {
namespace {

constexpr std::uint8_t kLastAddressBit = 0x01;
constexpr std::uint8_t kRepeatedBit = 0x80;
// In the destination's SSID byte (and clear in the source's): the frame is a command.
constexpr std::uint8_t kCommandBit = 0x80;
constexpr std::uint8_t kUiControl = 0x03;
constexpr std::uint8_t kPollFinalBit = 0x10;
constexpr std::uint8_t kNoLayer3Pid = 0xF0;
constexpr std::size_t kMaxAddresses = 2 + kAx25MaxDigipeaters;
constexpr std::size_t kCallLength = 6;
constexpr unsigned kMaxSsid = 15;

Ax25Address readAddress(std::string_view field) {
    Ax25Address address;
    for (std::size_t i = 0; i < kCallLength; ++i) {
        // Each of the six bytes is shifted right one bit, and space padding is dropped. field must
        // hold at least kAx25AddressSize bytes, which parseAx25Frame ensures.
        const char c = static_cast<char>(static_cast<std::uint8_t>(field[i]) >> 1);
        if (c != ' ') {
            address.call.push_back(c);
        }
    }
    const auto ssidByte = static_cast<std::uint8_t>(field[kCallLength]);
    // The SSID sits in bits 1 to 4. Example: byte 0x72 gives (0x72 >> 1) & 0x0F = 9, so "-9" is
    // appended. SSID 0 appends nothing.
    const unsigned ssid = (ssidByte >> 1) & 0x0F;
    if (ssid != 0) {
        address.call += "-" + std::to_string(ssid);
    }
    address.repeated = (ssidByte & kRepeatedBit) != 0;
    return address;
}

// The number of addresses, up to and including the one with the last-address bit; 0 when the
// field is cut short or too long.
std::size_t addressCount(std::string_view bytes) {
    // Only the last byte of each 7-byte address is tested. Example: 14 bytes whose byte 13 has bit
    // 0 set give 2.
    for (std::size_t n = 1; n <= kMaxAddresses && n * kAx25AddressSize <= bytes.size(); ++n) {
        if (static_cast<std::uint8_t>(bytes[n * kAx25AddressSize - 1]) & kLastAddressBit) {
            return n;
        }
    }
    return 0;
}

// "CALL" or "CALL-N": one to six printable characters, and an SSID from 0 to 15 written without
// a leading zero.
std::optional<unsigned> addressSsid(std::string_view text) {
    const std::size_t dash = text.find('-');
    const std::string_view call = text.substr(0, dash);
    if (call.empty() || call.size() > kCallLength) {
        return std::nullopt;
    }
    for (const char c : call) {
        // Any byte outside '!'..'~' is refused, whether char is signed or not.
        if (c <= ' ' || c > '~') {
            return std::nullopt;
        }
    }
    if (dash == std::string_view::npos) {
        return 0;
    }
    const std::string_view digits = text.substr(dash + 1);
    // Refuses "-", "-05", "-123" and "-1a". Two digits above 15 are left to the range check below.
    if (digits.empty() || digits.size() > 2 || (digits.size() == 2 && digits[0] == '0') ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    // A parse failure becomes 16, which the range check then turns into nothing.
    const unsigned ssid = parseWholeNumber(digits, kMaxSsid).value_or(kMaxSsid + 1);
    return ssid <= kMaxSsid ? std::optional<unsigned>(ssid) : std::nullopt;
}

bool appendAddress(std::string_view text, std::uint8_t flags, std::string& out) {
    const auto ssid = addressSsid(text);
    if (!ssid) {
        return false;
    }
    const std::string_view call = text.substr(0, text.find('-'));
    for (std::size_t i = 0; i < kCallLength; ++i) {
        const char c = i < call.size() ? call[i] : ' ';
        out.push_back(static_cast<char>(static_cast<std::uint8_t>(c) << 1));
    }
    // Example: an SSID of 9 with the last-address bit gives 0x60 | 0x12 | 0x01 = 0x73.
    out.push_back(static_cast<char>(0x60 | (*ssid << 1) | flags));
    return true;
}

std::string_view withoutMark(std::string_view call) {
    return call.ends_with('*') ? call.substr(0, call.size() - 1) : call;
}

} // namespace

std::optional<Ax25Frame> parseAx25Frame(std::string_view bytes) {
    const std::size_t count = addressCount(bytes);
    const std::size_t fieldSize = count * kAx25AddressSize;
    // At least two addresses are needed, plus at least one byte after them for the control field.
    if (count < 2 || fieldSize >= bytes.size()) {
        return std::nullopt;
    }
    Ax25Frame frame;
    frame.destination = readAddress(bytes.substr(0, kAx25AddressSize));
    frame.source = readAddress(bytes.substr(kAx25AddressSize, kAx25AddressSize));
    // The bit means command or response in the first two addresses.
    frame.destination.repeated = false;
    frame.source.repeated = false;
    for (std::size_t i = 2; i < count; ++i) {
        // The slice runs to the end of the bytes, but readAddress reads only its first seven.
        frame.digipeaters.push_back(readAddress(bytes.substr(i * kAx25AddressSize)));
    }
    frame.control = static_cast<std::uint8_t>(bytes[fieldSize]);
    // The poll/final bit is masked off, so control 0x13 also counts as UI. A UI frame must also
    // have its PID byte, or isUi stays false and info stays empty.
    frame.isUi = (frame.control & ~kPollFinalBit) == kUiControl && fieldSize + 1 < bytes.size();
    if (frame.isUi) {
        frame.pid = static_cast<std::uint8_t>(bytes[fieldSize + 1]);
        frame.info.assign(bytes.substr(fieldSize + 2));
    }
    return frame;
}

std::string heardPath(const Ax25Frame& frame) {
    // Starting at size() means no '*' is written when no bit is set. Only the last set bit is
    // marked.
    std::size_t lastRepeated = frame.digipeaters.size();
    for (std::size_t i = 0; i < frame.digipeaters.size(); ++i) {
        if (frame.digipeaters[i].repeated) {
            lastRepeated = i;
        }
    }
    std::string path;
    for (std::size_t i = 0; i < frame.digipeaters.size(); ++i) {
        if (i > 0) {
            path.push_back(',');
        }
        path += frame.digipeaters[i].call;
        if (i == lastRepeated) {
            path.push_back('*');
        }
    }
    return path;
}

std::string shownPath(const Ax25Frame& frame) {
    std::string path;
    for (const Ax25Address& digipeater : frame.digipeaters) {
        path += (path.empty() ? "" : ",") + digipeater.call;
    }
    return path;
}

std::string ax25ToTnc2(const Ax25Frame& frame) {
    std::string line = frame.source.call + ">" + frame.destination.call;
    if (!frame.digipeaters.empty()) {
        line += "," + heardPath(frame);
    }
    return line + ":" + frame.info;
}

bool isAx25Address(std::string_view text) {
    return addressSsid(text).has_value();
}

std::optional<std::string> writeAx25UiFrame(std::string_view source, std::string_view destination,
                                            const std::vector<std::string>& digipeaters,
                                            std::string_view info) {
    // Checked before any byte is built.
    if (digipeaters.size() > kAx25MaxDigipeaters) {
        return std::nullopt;
    }
    std::size_t repeatedCount = 0; // every hop up to the last one marked "*" has been used
    // Example: {"N0DIG-3*", "WIDE2-1"} gives repeatedCount 1, so only the first hop gets the
    // repeated bit.
    for (std::size_t i = 0; i < digipeaters.size(); ++i) {
        if (digipeaters[i].ends_with('*')) {
            repeatedCount = i + 1;
        }
    }
    std::string out;
    bool ok = appendAddress(destination, kCommandBit, out);
    // The last-address bit goes on the source only when there are no digipeaters; otherwise it
    // goes on the final digipeater.
    ok = ok && appendAddress(source, digipeaters.empty() ? kLastAddressBit : 0, out);
    for (std::size_t i = 0; ok && i < digipeaters.size(); ++i) {
        const std::uint8_t flags = (i < repeatedCount ? kRepeatedBit : 0) |
                                   (i + 1 == digipeaters.size() ? kLastAddressBit : 0);
        // The trailing '*' is stripped before validation, since addressSsid would refuse it. The
        // loop stops at the first bad call.
        ok = appendAddress(withoutMark(digipeaters[i]), flags, out);
    }
    if (!ok) {
        return std::nullopt;
    }
    out.push_back(static_cast<char>(kUiControl));
    out.push_back(static_cast<char>(kNoLayer3Pid));
    out.append(info);
    return out;
}

} // namespace velmora
