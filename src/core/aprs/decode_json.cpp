// The JSON lines of the command-line decoder.
#include "core/aprs/decode_json.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace velmora {

namespace {

bool needsEscape(unsigned char c) {
    return c < 0x20 || c >= 0x7f || c == '"' || c == '\\';
}

void appendEscaped(unsigned char c, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    if (c == '"' || c == '\\') {
        out.push_back('\\');
        out.push_back(static_cast<char>(c));
        return;
    }
    // Each byte is one character of the text (codes 0 to 255), so it is written as U+00XX.
    const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xf]};
    out.append(escape, sizeof escape);
}

void appendKey(std::string_view key, std::string_view value, std::string& out) {
    out.push_back(',');
    appendJsonString(key, out);
    out.push_back(':');
    appendJsonString(value, out);
}

constexpr std::uint64_t kEachByte = 0x0101010101010101;

// True when one of the eight bytes of `word` is zero.
bool hasZeroByte(std::uint64_t word) {
    return ((word - kEachByte) & ~word & (kEachByte * 0x80)) != 0;
}

// True when one of the eight bytes of `word` needs an escape: below 0x20, 0x7f or above, '"'
// or '\\'.
bool hasByteToEscape(std::uint64_t word) {
    const bool belowBlank = ((word - kEachByte * 0x20) & ~word & (kEachByte * 0x80)) != 0;
    const bool highBit = (word & (kEachByte * 0x80)) != 0;
    return belowBlank || highBit || hasZeroByte(word ^ (kEachByte * 0x7f)) ||
           hasZeroByte(word ^ (kEachByte * '"')) || hasZeroByte(word ^ (kEachByte * '\\'));
}

// How many characters at the start of `text` are written as they are, eight at a time while
// the text lasts.
std::size_t plainPrefix(std::string_view text) {
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, sizeof word);
        if (hasByteToEscape(word)) {
            break;
        }
    }
    while (at < text.size() && !needsEscape(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    return at;
}

} // namespace

void appendJsonString(std::string_view text, std::string& out) {
    out.push_back('"');
    for (;;) {
        const std::size_t plain = plainPrefix(text);
        out.append(text.data(), plain);
        if (plain == text.size()) {
            break;
        }
        appendEscaped(static_cast<unsigned char>(text[plain]), out);
        text.remove_prefix(plain + 1);
    }
    out.push_back('"');
}

void appendDecodeJson(const DecodedReport& fields, std::size_t errors, std::string& out) {
    out.append("{\"kind\":");
    appendJsonString(std::string_view(&fields.kind, 1), out);
    appendKey("Lat", fields.Lat, out);
    appendKey("Lon", fields.Lon, out);
    appendKey("from", fields.from, out);
    appendKey("digi", fields.digi, out);
    appendKey("other", fields.other, out);
    appendKey("toStation", fields.toStation, out);
    appendKey("symbol", fields.symbol, out);
    out.append(",\"errors\":");
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, errors).ptr;
    out.append(digits, end);
    out.append("}\n");
}

void appendErrorJson(std::string_view message, std::string& out) {
    out.append("{\"error\":");
    appendJsonString(message, out);
    out.append("}\n");
}

} // namespace velmora
