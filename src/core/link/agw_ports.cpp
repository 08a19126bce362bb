// Reading the port list of an AGW engine.
#include "core/link/agw_ports.h"

#include "core/app/ascii_text.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace velmora {

namespace {

struct AgwPort {
    std::string number;
    std::string description;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Keeps ' ' to '~' alone, trims, cuts at the limit and trims again, so a cut landing after a blank
// leaves none at the end.
std::string printable(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        if (c >= ' ' && c <= '~') {
            kept += c;
        }
    }
    const std::string_view trimmed = trimBlanks(kept);
    return std::string(trimBlanks(trimmed.substr(0, kAgwPortDescriptionLimit)));
}

// "Port2 INVALID CHANNEL" is how an engine lists a channel it has not set up.
std::optional<AgwPort> readPort(std::string_view entry) {
    entry = trimBlanks(entry);
    if (!startsWithNoCase(entry, "Port")) {
        return std::nullopt;
    }
    std::size_t end = 4;
    // Takes up to three digits after "Port": "Port12 x" gives number "12".
    while (end < entry.size() && end < 7 && isDigit(entry[end])) {
        ++end;
    }
    // Rejects "Port x" (no digit) and a digit run followed by anything but a blank, such as
    // "Port1a" or a fourth digit in "Port1234".
    if (end == 4 || (end < entry.size() && entry[end] != ' ')) {
        return std::nullopt;
    }
    AgwPort port{std::string(entry.substr(4, end - 4)), printable(entry.substr(end))};
    std::string upper = port.description;
    makeUpperAscii(upper);
    // The check is made on an upper-case copy, so "invalid" in any case drops the entry.
    if (upper.find("INVALID") != std::string::npos) {
        return std::nullopt;
    }
    return port;
}

std::vector<AgwPort> validPorts(std::string_view data) {
    std::vector<AgwPort> ports;
    // Data without any ';' gives no ports.
    std::size_t at = data.find(';'); // after the count, which engines do not keep to
    while (at != std::string_view::npos && at < data.size()) {
        const std::size_t end = data.find(';', at + 1);
        // Each entry runs up to the next ';', the last one to the end; an empty entry after a
        // final ';' fails readPort().
        const std::string_view entry = data.substr(
            at + 1, end == std::string_view::npos ? std::string_view::npos : end - at - 1);
        if (auto port = readPort(entry)) {
            ports.push_back(std::move(*port));
        }
        at = end;
    }
    return ports;
}

std::string portWords(const AgwPort& port) {
    return port.description.empty() ? port.number : port.number + ": " + port.description;
}

} // namespace

std::string agwPortsText(std::string_view data) {
    const std::vector<AgwPort> ports = validPorts(data);
    if (ports.empty()) {
        return "AGW System reports no radio port";
    }
    std::string text = ports.size() == 1 ? "AGW System radio port " : "AGW System radio ports ";
    // With ten valid ports the first eight are named, then " and 2 more".
    const std::size_t named = std::min(ports.size(), static_cast<std::size_t>(kAgwPortsNamed));
    for (std::size_t i = 0; i < named; ++i) {
        text += (i == 0 ? "" : ", ") + portWords(ports[i]);
    }
    if (ports.size() > named) {
        text += " and " + std::to_string(ports.size() - named) + " more";
    }
    return text;
}

} // namespace velmora
