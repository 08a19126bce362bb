// CSV, GPX and traffic-file exports of the history.
#include "core/history/history_export.h"

#include "core/app/ascii_text.h"
#include "core/app/file_replace.h"
#include "core/geo/coordinates.h"

#include <cstdio>

namespace velmora {

namespace {

// Latin-1 maps each byte to the code point of the same value, so bytes below 0x80 pass as they are
// and the others become two UTF-8 bytes. For example, 0xE9 becomes 0xC3 (0xC0 | 3) followed by
// 0xA9 (0x80 | 0x29).
void appendLatin1AsUtf8(std::string_view bytes, std::string& out) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
}

// The bytes are converted first unless `utf8` is set. The field is quoted only when it holds a
// comma, a quote, CR or LF, and each quote inside is doubled: say "hi", ok becomes "say ""hi"",
// ok".
void appendCsvField(std::string_view bytes, std::string& out, bool utf8 = false) {
    std::string text;
    if (utf8) {
        text = bytes;
    } else {
        appendLatin1AsUtf8(bytes, text);
    }
    // The search runs on the converted text. Multibyte sequences cannot match here, because both
    // of their bytes are 0x80 or above.
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

// `%.*f` rounds to `digits` places, so decimal(52.5, 5) gives "52.50000".
std::string decimal(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

std::string degreesField(const std::string& aprs, bool latitude) {
    const auto degrees = readAprsDegrees(aprs, latitude);
    // An unreadable position leaves the column empty between its commas.
    return degrees ? decimal(*degrees, 5) : std::string();
}

// XML 1.0 takes no control characters but tab, CR and LF; "&", "<", ">" and quotes are escaped.
void appendXmlText(std::string_view bytes, std::string& out) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (byte >= 0x20 && byte != 0x7F) {
                // Bytes of 0x80 and above are read as Latin-1 and written as two bytes, to match
                // the UTF-8 encoding that the GPX prolog declares.
                appendLatin1AsUtf8(std::string_view(&c, 1), out);
            }
        }
    }
}

std::string utcText(long long seconds) {
    const LocalDateTime t = dateTimeOfSeconds(seconds);
    char text[32];
    // Each field is reduced modulo its width so that the text stays within the 32-byte buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year % 10000,
                  t.month % 100, t.day % 100, t.hour % 100, t.minute % 100, t.second % 100);
    return text;
}

// Each escape is "<0x" followed by two uppercase hex digits and ">". A CR inside the information
// becomes "<0x0D>", which is six characters plus the terminator in the 8-byte buffer. A literal
// "<" is escaped so that it cannot be read as the start of an escape.
void appendEscapedInfo(std::string_view info, std::string& out) {
    for (std::size_t i = 0; i < info.size(); ++i) {
        const auto byte = static_cast<unsigned char>(info[i]);
        // Only the very last byte counts as a closing blank; blanks elsewhere pass unchanged.
        const bool closingBlank = byte == ' ' && i + 1 == info.size();
        if (byte < 0x20 || byte == 0x7F || byte == '<' || closingBlank) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "<0x%02X>", byte);
            out += escaped;
        } else {
            out += info[i];
        }
    }
}

} // namespace

LocalDateTime dateTimeOfSeconds(long long seconds) {
    // Division truncates toward zero, so a negative remainder is moved into 0..59 by borrowing a
    // minute. For example, -1 gives minutes -1 and second 59, which is one second before the
    // epoch.
    long long minutes = seconds / 60;
    long long second = seconds % 60;
    if (second < 0) {
        second += 60;
        --minutes;
    }
    // The calendar arithmetic is left to addMinutes, counted from 1970-01-01 00:00.
    LocalDateTime time = addMinutes({1970, 1, 1, 0, 0, 0}, minutes);
    time.second = static_cast<int>(second);
    return time;
}

std::string formatDateTime(const LocalDateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year % 10000, t.month % 100,
                  t.day % 100, t.hour % 100, t.minute % 100, t.second % 100);
    return text;
}

std::string stationsCsv(const std::vector<StoredStation>& stations) {
    // Rows end in CRLF, as CSV (RFC 4180) expects. The coordinates are digits only, so they are
    // written unquoted.
    std::string out = "callsign,latitude,longitude,symbol,status,comment,path,last_heard\r\n";
    for (const StoredStation& station : stations) {
        const StationRecord& r = station.record;
        appendCsvField(station.key, out);
        out += ',';
        out += degreesField(r.Lat, true);
        out += ',';
        out += degreesField(r.Lon, false);
        // The four text fields go through pointers so that each gets the same conversion and
        // quoting, in the order of the headings.
        for (const std::string* field : {&r.facts.symbol, &r.status, &r.comment, &r.path}) {
            out += ',';
            appendCsvField(*field, out);
        }
        out += ',';
        // heardAt is in local clock seconds, so the last-heard column shows local time with no
        // conversion.
        out += formatDateTime(dateTimeOfSeconds(station.heardAt));
        out += "\r\n";
    }
    return out;
}

// The whole document is built in memory, with the points in vector order. Six decimals of a degree
// are about 0.1 m.
std::string trackGpx(std::string_view name, const std::vector<StoredPosition>& positions,
                     long long utcOffsetSeconds) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<gpx version=\"1.1\" creator=\"Velmora\" "
                      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                      "  <trk>\n    <name>";
    appendXmlText(name, out);
    out += "</name>\n    <trkseg>\n";
    for (const StoredPosition& position : positions) {
        out += "      <trkpt lat=\"" + decimal(position.point.latitude, 6) + "\" lon=\"" +
               decimal(position.point.longitude, 6) + "\"><time>" +
               utcText(position.point.time - utcOffsetSeconds) + "</time></trkpt>\n";
    }
    out += "    </trkseg>\n  </trk>\n</gpx>\n";
    return out;
}

std::string monitorTextToTnc2(std::string_view monitor) {
    // The header is everything before the first CR, or the whole text when there is none.
    const std::size_t headerEnd = monitor.find('\r');
    const std::string_view header = monitor.substr(0, headerEnd);
    const std::string_view source = textBetween(header, "Fm ", " ");
    const std::string_view destination = textBetween(header, " To ", " ");
    // An empty result here tells trafficFileText to skip the frame.
    if (source.empty() || destination.empty()) {
        return {};
    }
    std::string line(source);
    line += '>';
    line += destination;
    const std::size_t via = header.find(" Via ");
    // A " Via " counts only if it comes before the first " <". Because npos is the largest size_t,
    // it also counts when the header has no " <".
    if (via != std::string_view::npos && via < header.find(" <")) {
        line += ',';
        line += textBetween(header, " Via ", " ");
    }
    line += ':';
    // A text with no CR has no information, so the line ends at the ":".
    if (headerEnd != std::string_view::npos) {
        std::string_view info = monitor.substr(headerEnd + 1);
        // Trailing NULs and CRs are stripped so that the closing "\r" is not written as <0x0D>.
        while (!info.empty() && (info.back() == '\0' || info.back() == '\r')) {
            info.remove_suffix(1);
        }
        appendEscapedInfo(info, line);
    }
    return line;
}

std::string trafficFileText(const std::vector<TrafficRecord>& traffic) {
    std::string out = "# Velmora traffic";
    // Only the first and last records name the span. An empty traffic list gives just the comment
    // line.
    if (!traffic.empty()) {
        out += " from " + formatDateTime(dateTimeOfSeconds(traffic.front().time)) + " to " +
               formatDateTime(dateTimeOfSeconds(traffic.back().time));
    }
    out += "\n";
    for (const TrafficRecord& frame : traffic) {
        const std::string tnc2 = monitorTextToTnc2(frame.bytes);
        if (tnc2.empty()) {
            continue;
        }
        // Offsets are counted from the first record even when that record was skipped. Times 1000
        // and 1005 give lines starting with "0" and "5".
        out += std::to_string(frame.time - traffic.front().time);
        out += ' ';
        out += tnc2;
        out += '\n';
    }
    return out;
}

Result writeExportFile(const std::filesystem::path& target, std::string_view text) {
    // The temporary name is the target's file name with a leading dot and a ".tmp" suffix, so
    // "stations.csv" becomes ".stations.csv.tmp".
    const std::string temp = "." + target.filename().string() + ".tmp";
    return replaceFile(target, temp, text);
}

} // namespace velmora
