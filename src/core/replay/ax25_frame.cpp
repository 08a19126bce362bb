// Writing AX.25 UI frames from TNC2 text.
#include "core/replay/ax25_frame.h"

#include "core/aprs/monitor_text.h"

#include <vector>

namespace velmora {
namespace {

constexpr std::size_t kCallLength = 6;
constexpr unsigned char kControlUi = 0x03;
constexpr unsigned char kPidNoLayer3 = 0xF0;

struct Address {
    std::string_view call;
    unsigned ssid = 0;
};

bool isCallCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// "CALL" or "CALL-N": any printable characters that fit the shifted 7-bit field.
std::optional<Address> splitAddress(std::string_view text) {
    Address address;
    const auto dash = text.find('-');
    address.call = text.substr(0, dash);
    if (address.call.empty() || address.call.size() > kCallLength) {
        return std::nullopt;
    }
    for (const char c : address.call) {
        if (c <= ' ' || c > '~') {
            return std::nullopt;
        }
    }
    if (dash != std::string_view::npos) {
        const std::string_view digits = text.substr(dash + 1);
        if (digits.empty() || digits.size() > 2) {
            return std::nullopt;
        }
        for (const char c : digits) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            address.ssid = address.ssid * 10 + static_cast<unsigned>(c - '0');
        }
        if (address.ssid > 15 || (digits.size() == 2 && digits[0] == '0')) {
            return std::nullopt;
        }
    }
    return address;
}

void appendAddress(std::string& out, const Address& address, unsigned char highBits, bool last) {
    for (std::size_t i = 0; i < kCallLength; ++i) {
        const char c = i < address.call.size() ? address.call[i] : ' ';
        out.push_back(static_cast<char>(static_cast<unsigned char>(c) << 1));
    }
    unsigned char ssidByte = static_cast<unsigned char>(highBits | 0x60 | (address.ssid << 1));
    if (last) {
        ssidByte |= 0x01;
    }
    out.push_back(static_cast<char>(ssidByte));
}

std::vector<std::string_view> splitCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto comma = text.find(',');
        parts.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(comma + 1);
    }
}

} // namespace

bool isTransmittableCall(std::string_view call) {
    const auto address = splitAddress(call);
    if (!address) {
        return false;
    }
    for (const char c : address->call) {
        if (!isCallCharacter(c)) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> ax25FromTnc2(std::string_view tnc2) {
    const auto colon = tnc2.find(':');
    const auto arrow = tnc2.find('>');
    if (colon == std::string_view::npos || arrow == std::string_view::npos || arrow > colon) {
        return std::nullopt;
    }
    const auto source = splitAddress(tnc2.substr(0, arrow));
    std::vector<std::string_view> rest = splitCommas(tnc2.substr(arrow + 1, colon - arrow - 1));
    const auto destination = splitAddress(rest.front());
    if (!source || !destination || rest.size() - 1 > kAx25MaxDigipeaters) {
        return std::nullopt;
    }
    std::size_t lastRepeated = 0; // 1-based index of the last digipeater marked "*"
    std::vector<Address> digipeaters;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        std::string_view hop = rest[i];
        if (!hop.empty() && hop.back() == '*') {
            hop.remove_suffix(1);
            lastRepeated = i;
        }
        const auto address = splitAddress(hop);
        if (!address) {
            return std::nullopt;
        }
        digipeaters.push_back(*address);
    }
    std::string frame;
    appendAddress(frame, *destination, 0x80, false);
    appendAddress(frame, *source, 0x00, digipeaters.empty());
    for (std::size_t i = 0; i < digipeaters.size(); ++i) {
        const bool repeated = i + 1 <= lastRepeated;
        appendAddress(frame, digipeaters[i], repeated ? 0x80 : 0x00, i + 1 == digipeaters.size());
    }
    frame.push_back(static_cast<char>(kControlUi));
    frame.push_back(static_cast<char>(kPidNoLayer3));
    appendWithHexEscapes(tnc2.substr(colon + 1), frame);
    return frame;
}

} // namespace velmora
