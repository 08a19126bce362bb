// Reads TNC2 lines ("FROM>TO,PATH:info", bytes written <0xNN> allowed) on stdin and prints the
// report details of each as one JSON line, for scripts/compare-report-details.
#include "core/aprs/report_details.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

using namespace velmora;

std::string unescaped(const std::string& line) {
    std::string bytes;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // An escape needs all six characters "<0xNN>" in the line, with '>' at offset 5. Otherwise
        // the '<' is copied as an ordinary byte.
        if (line.compare(i, 3, "<0x") == 0 && i + 6 <= line.size() && line[i + 5] == '>') {
            bytes += static_cast<char>(std::stoi(line.substr(i + 3, 2), nullptr, 16));
            // Jumping by 5 here plus the loop's ++i moves past the whole six-character escape.
            i += 5;
        } else {
            bytes += line[i];
        }
    }
    return bytes;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// An absent value writes no key at all. A present one is formatted by std::to_string, so a double
// such as 12.5 prints as "12.500000".
template <typename T>
void field(std::string& out, const char* name, const std::optional<T>& value) {
    if (value) {
        out += ", \"" + std::string(name) + "\": " + std::to_string(*value);
    }
}

std::string json(const ReportDetails& d) {
    std::string out = "{\"comment\": " + jsonString(d.comment);
    field(out, "speed_knots", d.speedKnots);
    field(out, "course", d.courseDegrees);
    field(out, "altitude_ft", d.altitudeFeet);
    field(out, "range_miles", d.rangeMiles);
    if (d.powerHeightGain) {
        const auto& phg = *d.powerHeightGain;
        // PHG is written as a four-number array, and an absent directivity is written as 0.
        out += ", \"phg\": [" + std::to_string(phg.powerWatts) + ", " +
               std::to_string(phg.antennaHeightFeet) + ", " + std::to_string(phg.antennaGainDb) +
               ", " + std::to_string(phg.directivityDegrees.value_or(0)) + "]";
    }
    const auto& w = d.weather;
    field(out, "wind_direction", w.windDirectionDegrees);
    field(out, "wind_mph", w.windSpeedMph);
    field(out, "gust_mph", w.windGustMph);
    field(out, "temperature_f", w.temperatureFahrenheit);
    field(out, "rain_hour", w.rainLastHourInches);
    field(out, "rain_24h", w.rainLast24HoursInches);
    field(out, "rain_midnight", w.rainSinceMidnightInches);
    field(out, "humidity", w.humidityPercent);
    field(out, "pressure_hpa", w.pressureHpa);
    return out + "}";
}

} // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::string packet = unescaped(line);
        const auto colon = packet.find(':');
        const auto arrow = packet.find('>');
        // A line with no ':' or no '>', or with the first '>' after the first ':', still prints
        // "{}" so output lines stay one-to-one with input lines.
        if (colon == std::string::npos || arrow == std::string::npos || arrow > colon) {
            std::cout << "{}\n";
            continue;
        }
        // The destination ends at the first comma after the arrow, or at the colon when there is
        // no comma or it comes later. For example, "AB1CD>APRS,WIDE2-1:!x" gives "APRS" and
        // "AB1CD>APRS:!x" gives "APRS" too.
        const auto destinationEnd = std::min(packet.find(',', arrow), colon);
        const std::string destination = packet.substr(arrow + 1, destinationEnd - arrow - 1);
        // The information field is everything after the first colon, including any later colons.
        std::cout << json(readReportDetails(packet.substr(colon + 1), destination)) << '\n';
    }
}
