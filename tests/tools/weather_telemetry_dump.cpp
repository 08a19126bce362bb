// Reads TNC2 lines ("FROM>TO,PATH:info", bytes written <0xNN> allowed) on stdin and prints the
// weather values and telemetry of each as one JSON line, for compare-weather-telemetry. Keeps the
// telemetry definitions each station sends itself and reads later reports with them.
#include "core/aprs/telemetry.h"
#include "core/aprs/weather_values.h"

#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace {

using namespace velmora;

// Replaces each six-character "<0xNN>" escape with the byte whose hex value is NN and copies all
// other characters unchanged, so "a<0x41>b" becomes "aAb"; a "<0x" without a '>' five places on is
// kept as text.
std::string unescaped(const std::string& line) {
    std::string bytes;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line.compare(i, 3, "<0x") == 0 && i + 6 <= line.size() && line[i + 5] == '>') {
            bytes += static_cast<char>(std::stoi(line.substr(i + 3, 2), nullptr, 16));
            // Adding 5 here and 1 in the loop step moves past all six characters of the escape.
            i += 5;
        } else {
            bytes += line[i];
        }
    }
    return bytes;
}

// Escapes quotes and backslashes, and writes every control or non-ASCII byte as "?", so the JSON
// text holds only printable ASCII.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            out += "?";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

template <typename T> std::string jsonNumber(const std::optional<T>& value) {
    if (!value) {
        return "null";
    }
    std::ostringstream out;
    // Ten significant digits, so a value such as 29.92 prints without binary rounding noise.
    out.precision(10);
    out << *value;
    return out.str();
}

std::string weatherJson(const std::optional<WeatherValues>& weather) {
    if (!weather) {
        return "null";
    }
    const WeatherValues& w = *weather;
    // Every key is always written, with null for any value the packet did not carry.
    return "{\"wind_direction\":" + jsonNumber(w.windDirectionDegrees) +
           ",\"wind_mph\":" + jsonNumber(w.windSpeedMph) +
           ",\"gust_mph\":" + jsonNumber(w.windGustMph) +
           ",\"temperature_f\":" + jsonNumber(w.temperatureFahrenheit) +
           ",\"rain_hour\":" + jsonNumber(w.rainLastHourHundredthsInch) +
           ",\"rain_24h\":" + jsonNumber(w.rainLast24HoursHundredthsInch) +
           ",\"rain_midnight\":" + jsonNumber(w.rainSinceMidnightHundredthsInch) +
           ",\"humidity\":" + jsonNumber(w.humidityPercent) +
           ",\"pressure_tenths_hpa\":" + jsonNumber(w.pressureTenthsHpa) +
           ",\"luminosity\":" + jsonNumber(w.luminosityWattsPerSquareMetre) +
           ",\"snow\":" + jsonNumber(w.snowInches) + "}";
}

// Each channel and bit the report carries as [name or "A1".."D8", value, unit].
std::string telemetryJson(const std::optional<TelemetryReport>& report,
                          const TelemetryDefinitions& definitions) {
    if (!report) {
        return "null";
    }
    std::string items;
    const auto add = [&items](const std::string& name, const std::string& value,
                              const std::string& unit) {
        // Items are joined as "[..],[..]", and the outer brackets come from the return below, so
        // no readings give "[]".
        items += (items.empty() ? "[" : ",[") + jsonString(name) + "," + value + "," +
                 jsonString(unit) + "]";
    };
    for (std::size_t i = 0; i < kTelemetryChannels; ++i) {
        // Only channels that yield a reading are listed, and unnamed ones fall back to "A" and the
        // channel number, so index 0 becomes "A1".
        if (const auto reading = channelReading(*report, definitions, i)) {
            add(reading->name.empty() ? "A" + std::to_string(i + 1) : reading->name,
                jsonNumber(std::optional(reading->value)), reading->unit);
        }
    }
    for (std::size_t i = 0; i < kTelemetryBits; ++i) {
        if (const auto reading = bitReading(*report, definitions, i)) {
            add(reading->name.empty() ? "D" + std::to_string(i + 1) : reading->name,
                reading->on ? "1" : "0", reading->label);
        }
    }
    return "{\"sequence\":" + jsonNumber(report->sequence) + ",\"values\":" + "[" + items + "]" +
           "}";
}

// ":ADDRESSEE:text{NN": the addressee and the text without its message number.
bool readMessage(const std::string& info, std::string& addressee, std::string& text) {
    // The addressee field is exactly nine characters between colons at positions 0 and 10.
    if (info.size() < 11 || info[0] != ':' || info[10] != ':') {
        return false;
    }
    addressee = info.substr(1, 9);
    // Trims trailing padding, and an all-space field becomes empty because npos + 1 wraps to 0.
    addressee.erase(addressee.find_last_not_of(' ') + 1);
    text = info.substr(11);
    // The last '{' starts the message number, so only that suffix is dropped.
    if (const auto brace = text.rfind('{'); brace != std::string::npos) {
        text.erase(brace);
    }
    return true;
}

} // namespace

int main() {
    // Keyed by callsign: definitions are stored under a message's addressee and read back under a
    // report's source.
    std::map<std::string, TelemetryDefinitions> definitions;
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::string packet = unescaped(line);
        const std::size_t colon = packet.find(':');
        // Without a '>', the whole packet is taken as the source.
        const std::string source = packet.substr(0, packet.find('>'));
        const std::string info = colon == std::string::npos ? "" : packet.substr(colon + 1);
        std::string addressee;
        std::string text;
        // The definition is stored before this line's report is decoded, and operator[] creates an
        // empty entry for the addressee even when parsing fails.
        const bool definition = readMessage(info, addressee, text) &&
                                readTelemetryDefinition(text, definitions[addressee]);
        const auto telemetry =
            info.starts_with("T#") ? readTelemetryReport(info) : readCommentTelemetry(info);
        std::cout << "{\"weather\":" << weatherJson(readWeatherValues(info))
                  << ",\"telemetry\":" << telemetryJson(telemetry, definitions[source])
                  << ",\"definition\":" << (definition ? "true" : "false") << "}\n";
    }
    return 0;
}
