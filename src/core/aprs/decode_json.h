// The JSON lines of the command-line decoder: one object per decoded line.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// What decodeRX returned for one line, and how many error records it wrote.
struct DecodedFields {
    char kind = 0;
    const std::string& Lat;
    const std::string& Lon;
    const std::string& from;
    const std::string& digi;
    const std::string& other;
    const std::string& toStation;
    std::size_t errors = 0;
};

// Appends {"kind":..,"Lat":..,"Lon":..,"from":..,"digi":..,"other":..,"toStation":..,"errors":N}
// and a newline. Bytes are written one character each: above 0x7e and below 0x20 as \u00XX.
void appendDecodeJson(const DecodedFields& fields, std::string& out);

// Appends {"error":"..."} and a newline, for a line that could not be read.
void appendErrorJson(std::string_view message, std::string& out);

// Appends `text` as a JSON string, quotes included.
void appendJsonString(std::string_view text, std::string& out);

} // namespace velmora
