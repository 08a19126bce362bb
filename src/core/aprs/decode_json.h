// The JSON lines of the command-line decoder: one object per decoded line.
#pragma once

#include "core/aprs/decoder.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// Appends {"kind":..,"Lat":..,"Lon":..,"from":..,"digi":..,"other":..,"toStation":..,"errors":N}
// for what decodeRX made of one line and the number of error records it wrote, and a newline.
// Bytes are written one character each: above 0x7e and below 0x20 as \u00XX.
void appendDecodeJson(const DecodedReport& fields, std::size_t errors, std::string& out);

// Appends {"error":"..."} and a newline, for a line that could not be read.
void appendErrorJson(std::string_view message, std::string& out);

// Appends `text` as a JSON string, quotes included.
void appendJsonString(std::string_view text, std::string& out);

} // namespace velmora
