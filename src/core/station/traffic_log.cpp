// The traffic log's lines and its bounded buffer.
#include "core/station/traffic_log.h"

#include "core/app/ascii_text.h"
#include "core/app/error_log.h"
#include "core/aprs/decoder.h"

#include <cstdio>

namespace velmora {

namespace {

// The header's addresses as TNC2 writes them: SRC>DEST,PATH.
std::string addresses(std::string_view header) {
    // Each field is cut from the header between its label and the next blank; the comma and path
    // are added only when the Via text is non-empty, so a header without Via gives just SRC>DEST.
    std::string text(textBetween(header, "Fm ", " "));
    text += '>';
    text += textBetween(header, " To ", " ");
    const std::string_view path = textBetween(header, " Via ", " ");
    if (!path.empty()) {
        text += ',';
        text += path;
    }
    return text;
}

// Bytes below 0x20 and DEL become <0xNN>, so a carriage return is written as <0x0D>. The
// eight-byte buffer holds those six characters and the terminator. Bytes from 0x80 up pass through
// unchanged.
void appendVisible(std::string_view bytes, std::string& out) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "<0x%02X>", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
}

// The decoder answers "B" with no position for a frame that is no report at all.
const char* kindName(const DecodedReport& report) {
    // Any kind not listed here, and a position without a latitude, is named "other".
    switch (report.kind) {
    case kKindPosition:
        return report.Lat.empty() ? "other" : "position";
    case kKindObject:
        return "object";
    case kKindStatus:
        return "status";
    case kKindMessage:
        return "message";
    case kKindBulletin:
        return "bulletin";
    default:
        return "other";
    }
}

std::string clockText(const LocalDateTime& time) {
    char text[16];
    // Each field is taken modulo 100 so that it always fits in two digits and in the buffer.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour % 100, time.minute % 100,
                  time.second % 100);
    return text;
}

} // namespace

std::optional<std::string> trafficLine(const AgwFrame& frame, const LocalDateTime& time,
                                       HeardThrough through) {
    // Only frames heard ('U') or sent ('T') make a line; every other frame kind gives nullopt.
    if (frame.kind != 'U' && frame.kind != 'T') {
        return std::nullopt;
    }
    const std::string_view data = frame.data;
    // The header runs up to the first carriage return. Without one, the whole data counts as
    // header and the information field stays empty.
    const std::size_t headerEnd = data.find('\r');
    const std::string_view header = data.substr(0, headerEnd);
    std::string_view info;
    if (headerEnd != std::string_view::npos) {
        info = data.substr(headerEnd + 1);
        // Trailing NULs and carriage returns are trimmed so that they do not show as <0x00> or
        // <0x0D> at the end of the line.
        while (!info.empty() && (info.back() == '\0' || info.back() == '\r')) {
            info.remove_suffix(1);
        }
    }
    DecodedReport report;
    NullErrorLog noRecords;
    // The decoder gets the whole frame data, header included; its records go to a NullErrorLog.
    decodeRX(frame.data, report, noRecords);

    std::string line = clockText(time);
    if (through == HeardThrough::Internet) {
        line += " IS ";
    } else {
        line += frame.kind == 'U' ? " RX " : " TX ";
        // Ports are shown counted from one, so port 0 reads "RX 1".
        line += std::to_string(frame.port + 1) + ' ';
    }
    appendVisible(addresses(header), line);
    line += ' ';
    line += kindName(report);
    // Coordinates follow the kind only for positions and objects that decoded a latitude.
    if ((report.kind == kKindPosition || report.kind == kKindObject) && !report.Lat.empty()) {
        line += ' ' + report.Lat + ' ' + report.Lon;
    }
    line += " | ";
    appendVisible(info, line);
    return line;
}

void TrafficBuffer::add(std::string line) {
    waiting_.push_back(std::move(line));
    // Waiting lines never exceed capacity: once they do, the oldest waiting line is dropped.
    if (waiting_.size() > capacity_) {
        waiting_.pop_front(); // would scroll out before it is ever shown
    }
}

std::size_t TrafficBuffer::overflow() const {
    const std::size_t total = lines_.size() + waiting_.size();
    // The result is how many shown lines must go so that shown plus waiting fits capacity, but
    // never more than are shown. For example, capacity 10 with 8 shown and 5 waiting gives 3. When
    // the waiting lines alone fill capacity, every shown line goes.
    return total > capacity_ ? std::min(total - capacity_, lines_.size()) : 0;
}

void TrafficBuffer::dropOverflow() {
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(overflow()));
}

std::size_t TrafficBuffer::appendWaiting() {
    // Every waiting line moves to the end of the shown lines, and waiting is left empty.
    const std::size_t appended = waiting_.size();
    for (std::string& line : waiting_) {
        lines_.push_back(std::move(line));
    }
    waiting_.clear();
    return appended;
}

} // namespace velmora
