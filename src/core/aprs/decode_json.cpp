// The JSON lines of the command-line decoder.
#include "core/aprs/decode_json.h"

#include <charconv>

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

} // namespace

void appendJsonString(std::string_view text, std::string& out) {
    out.push_back('"');
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (needsEscape(c)) {
            out.append(text.substr(start, i - start));
            appendEscaped(c, out);
            start = i + 1;
        }
    }
    out.append(text.substr(start));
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
