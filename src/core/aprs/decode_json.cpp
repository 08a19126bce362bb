// The JSON lines of the command-line decoder. A line is written in place, into room made for
// its longest form, since velmora-decode writes one for every packet it reads.
#include "core/aprs/decode_json.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace velmora {

namespace {

constexpr std::size_t kLongestEscape = 6; // \u00XX

bool needsEscape(unsigned char c) {
    return c < 0x20 || c >= 0x7f || c == '"' || c == '\\';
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

char* writeText(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

char* writeEscaped(char* at, unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    if (c == '"' || c == '\\') {
        const char escape[] = {'\\', static_cast<char>(c)};
        return writeText(at, {escape, sizeof escape});
    }
    // Each byte is one character of the text (codes 0 to 255), so it is written as U+00XX.
    const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xf]};
    return writeText(at, {escape, sizeof escape});
}

// `text` as a JSON string, quotes included; room for its longest form must follow `at`.
char* writeJsonString(char* at, std::string_view text) {
    *at++ = '"';
    for (;;) {
        const std::size_t plain = plainPrefix(text);
        at = writeText(at, text.substr(0, plain));
        if (plain == text.size()) {
            break;
        }
        at = writeEscaped(at, static_cast<unsigned char>(text[plain]));
        text.remove_prefix(plain + 1);
    }
    *at++ = '"';
    return at;
}

std::size_t roomForJsonString(std::string_view text) {
    return text.size() * kLongestEscape + 2;
}

// Makes room for `bytes` more at the end of `out` and returns where they start; `finish` cuts
// what was not written.
char* makeRoom(std::string& out, std::size_t bytes) {
    const std::size_t start = out.size();
    out.resize(start + bytes);
    return out.data() + start;
}

void finish(std::string& out, const char* end) {
    out.resize(static_cast<std::size_t>(end - out.data()));
}

// `key` is written as it stands: the keys need no escapes.
char* writeKey(char* at, std::string_view key, std::string_view value) {
    *at++ = ',';
    *at++ = '"';
    at = writeText(at, key);
    *at++ = '"';
    *at++ = ':';
    return writeJsonString(at, value);
}

} // namespace

void appendJsonString(std::string_view text, std::string& out) {
    char* at = makeRoom(out, roomForJsonString(text));
    finish(out, writeJsonString(at, text));
}

void appendDecodeJson(const DecodedReport& fields, std::size_t errors, std::string& out) {
    constexpr std::size_t kRoomBesideTheValues = 160; // keys, punctuation, the count
    std::size_t room = kRoomBesideTheValues + roomForJsonString(std::string_view(&fields.kind, 1));
    for (const std::string* value : {&fields.Lat, &fields.Lon, &fields.from, &fields.digi,
                                     &fields.other, &fields.toStation, &fields.facts.symbol}) {
        room += roomForJsonString(*value);
    }
    char* at = makeRoom(out, room);
    at = writeText(at, "{\"kind\":");
    at = writeJsonString(at, std::string_view(&fields.kind, 1));
    at = writeKey(at, "Lat", fields.Lat);
    at = writeKey(at, "Lon", fields.Lon);
    at = writeKey(at, "from", fields.from);
    at = writeKey(at, "digi", fields.digi);
    at = writeKey(at, "other", fields.other);
    at = writeKey(at, "toStation", fields.toStation);
    at = writeKey(at, "symbol", fields.facts.symbol);
    at = writeText(at, ",\"errors\":");
    at = std::to_chars(at, at + 24, errors).ptr;
    finish(out, writeText(at, "}\n"));
}

void appendErrorJson(std::string_view message, std::string& out) {
    out.append("{\"error\":");
    appendJsonString(message, out);
    out.append("}\n");
}

} // namespace velmora
