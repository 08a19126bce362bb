// The APRS decoder: the monitor text of one frame in, a report kind and its fields out.
#pragma once

#include "core/app/error_log.h"
#include "core/geo/station_facts.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Report kinds returned by decodeRX.
inline constexpr char kKindPosition = 'B';
inline constexpr char kKindObject = 'O';
inline constexpr char kKindStatus = 'S';
inline constexpr char kKindMessage = 'M';
inline constexpr char kKindBulletin = 'U';

// What decodeRX makes of one frame: the report kind and the fields it fills.
struct DecodedReport {
    char kind = 0;
    std::string Lat;
    std::string Lon;
    std::string from;
    std::string digi;
    std::string other;
    std::string toStation;
    // What a position or object report gives beyond those fields; the symbol and the motion
    // only with a position read.
    StationFacts facts{};

    // Empties every field and keeps the buffers, for the next frame.
    void clear();
    bool operator==(const DecodedReport&) const = default;
};

// Texts are bytes, one character per byte. Out-values are written only by the stages that
// produce them and otherwise keep what the caller handed in. Failing steps are recorded in
// `errors` and decoding goes on; every call returns one of the five kinds.
char decodeRX(const std::string& DataIN, std::string& Lat, std::string& Lon, std::string& from,
              std::string& digi, std::string& other, std::string& toStation, ErrorLog& errors);

// The same into one report, whose kind is set too. `DataIN` must not be one of its fields.
char decodeRX(const std::string& DataIN, DecodedReport& report, ErrorLog& errors);

// The same for a frame whose raw twin gave its true heard path ("*" after the last repeated
// address, none when none was repeated): that path stands for the monitor text's, and the
// WIDEn-N guess of the path normalisation is left out.
char decodeRX(const std::string& DataIN, DecodedReport& report, ErrorLog& errors,
              std::string_view heardPath);

} // namespace velmora
