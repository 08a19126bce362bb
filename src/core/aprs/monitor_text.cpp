// Monitor texts as an AGW engine delivers them, built from TNC2 lines or read from escaped lines.
#include "core/aprs/monitor_text.h"

#include "core/link/kiss_stream.h"

namespace velmora {

namespace {

// Accepts either case; -1 marks any other character.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The byte of two hex digits at `at`, or -1.
int hexByte(std::string_view text, std::size_t at) {
    // Fewer than two characters remain at `at`, so a trailing single hex digit fails here.
    if (at + 2 > text.size()) {
        return -1;
    }
    const int high = hexValue(text[at]);
    const int low = hexValue(text[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// "<0xNN>" at `at`: the byte, or -1 when the text there is something else.
int hexEscapeAt(std::string_view text, std::size_t at) {
    // The size check guards the read of text[at + 5]; the six characters are "<0x", two hex digits
    // and ">".
    if (text.compare(at, 3, "<0x") != 0 || at + 6 > text.size() || text[at + 5] != '>') {
        return -1;
    }
    return hexByte(text, at + 3);
}

// The addresses of a TNC2 line, as written before its first ':'.
struct Tnc2Header {
    std::string_view source;
    std::string_view destination;
    std::string_view path;
};

// A header without a comma has an empty path. A blank anywhere after the ">" (destination or path)
// rejects the line.
Result splitTnc2Header(std::string_view text, Tnc2Header& header) {
    const auto arrow = text.find('>');
    if (arrow == std::string_view::npos) {
        return {false, "no '>' after the source callsign"};
    }
    header.source = text.substr(0, arrow);
    const std::string_view addresses = text.substr(arrow + 1);
    const auto comma = addresses.find(',');
    header.destination = addresses.substr(0, comma);
    header.path =
        comma == std::string_view::npos ? std::string_view{} : addresses.substr(comma + 1);
    if (header.source.empty() || header.destination.empty()) {
        return {false, "empty source or destination callsign"};
    }
    if (header.source.find(' ') != std::string_view::npos ||
        addresses.find(' ') != std::string_view::npos) {
        return {false, "blank inside the header"};
    }
    return {};
}

} // namespace

// Text between escapes is copied in runs, and a "<" that does not open a valid escape stays as
// written. Example: "A<0x41>B" gives "AAB".
void appendWithHexEscapes(std::string_view text, std::string& out) {
    std::size_t start = 0;
    for (auto at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const int byte = hexEscapeAt(text, at);
        if (byte < 0) {
            continue;
        }
        out.append(text.substr(start, at - start));
        out.push_back(static_cast<char>(byte));
        start = at + 6;
        // Together with the loop's at + 1, the next search starts just after the ">".
        at += 5;
    }
    out.append(text.substr(start));
}

Result tnc2ToMonitorText(std::string_view tnc2, std::string_view timeOfDay, std::string& monitor) {
    const auto colon = tnc2.find(':');
    if (colon == std::string_view::npos) {
        return {false, "no ':' after the header"};
    }
    Tnc2Header header;
    if (Result split = splitTnc2Header(tnc2.substr(0, colon), header); !split.ok) {
        return split;
    }
    // The whole line is checked, so one escape in any part sends every part through the copying
    // path below.
    if (tnc2.find("<0x") == std::string_view::npos) { // nothing to unescape: most lines
        buildMonitorText(header.source, header.destination, header.path, tnc2.substr(colon + 1),
                         {0, timeOfDay}, monitor);
        return {};
    }
    // The header was split before unescaping, so an escaped ":", ">" or "," inside a part is kept
    // as data and does not split it.
    std::string source;
    std::string destination;
    std::string path;
    std::string info;
    appendWithHexEscapes(header.source, source);
    appendWithHexEscapes(header.destination, destination);
    appendWithHexEscapes(header.path, path);
    appendWithHexEscapes(tnc2.substr(colon + 1), info);
    buildMonitorText(source, destination, path, info, {0, timeOfDay}, monitor);
    return {};
}

Result unescapeMonitorText(std::string_view line, std::string& monitor) {
    // On an error result, monitor keeps the text decoded up to the bad escape.
    monitor.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            monitor.push_back(line[i]);
            continue;
        }
        if (++i == line.size()) {
            return {false, "'\\' at the end of the line"};
        }
        switch (line[i]) {
        case 'r':
            monitor.push_back('\r');
            break;
        case 'n':
            monitor.push_back('\n');
            break;
        case '\\':
            monitor.push_back('\\');
            break;
        case 'x': {
            const int byte = hexByte(line, i + 1);
            if (byte < 0) {
                return {false, "'\\x' not followed by two hex digits"};
            }
            monitor.push_back(static_cast<char>(byte));
            // With the loop's ++i this steps past both hex digits. Example: "\x0D" pushes one
            // carriage return.
            i += 2;
            break;
        }
        default:
            return {false, "unknown escape after '\\'"};
        }
    }
    return {};
}

Result readHexFrame(std::string_view line, Ax25Frame& frame) {
    std::string bytes;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        // An odd number of hex digits leaves one digit at the end, which fails here.
        const int byte = hexByte(line, i);
        if (byte < 0) {
            return {false, "not a frame in hex"};
        }
        bytes.push_back(static_cast<char>(byte));
        i += 2;
    }
    if (!bytes.empty() && bytes.front() == kKissFend) {
        KissStreamReader reader;
        reader.append(bytes);
        const auto kiss = reader.next();
        // Only the first frame the reader returns is used, and it must carry command 0, a data
        // frame.
        if (!kiss || kiss->command != 0) {
            return {false, "no KISS data frame"};
        }
        bytes = kiss->data;
    }
    const auto parsed = parseAx25Frame(bytes);
    if (!parsed || !parsed->isUi) {
        return {false, parsed ? "not a UI frame" : "no AX.25 address field"};
    }
    // `frame` is overwritten only on success; on any failure it keeps the previous line's frame.
    frame = *parsed;
    return {};
}

} // namespace velmora
