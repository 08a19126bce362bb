// The calibration file of a map picture: its two corners and its title.
#pragma once

#include "core/app/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// One calibration file: the top-left corner (lat1, lon1), the bottom-right corner (lat2,
// lon2), in dotted form, and the map's title.
struct MapInfo {
    std::string lat1;
    std::string lon1;
    std::string lat2;
    std::string lon2;
    std::string title;

    friend bool operator==(const MapInfo&, const MapInfo&) = default;
};

struct MapInfoParse : Result {
    MapInfo info; // meaningful when ok
};

// What the Open Map dialog shows when a picture or its calibration cannot be read.
inline constexpr const char* kProblemLoadingMapInformation = "Problem Loading Map Information";

// The extensions of the pictures offered as maps, in the order they are listed.
inline constexpr std::string_view kMapPictureExtensions[] = {".bmp", ".jpg", ".gif", ".png",
                                                             ".jpeg"};

// The Open Map dialog's info line for a calibration:
// "Greater London    [ 51.40.00N <> 000.45.00W     51.20.00N <> 000.15.00E]".
std::string mapInfoLine(const MapInfo& info);

// Reads the five fields of a calibration file's bytes; fails when fewer than five are found.
[[nodiscard]] MapInfoParse parseMapCalibration(std::string_view bytes);

// The calibration file's name for a picture: its name up to and including the first ".",
// then "inf" (london.bmp -> london.inf, south.coast.jpg -> south.inf; a name without a point
// gets ".inf" appended).
std::string calibrationFileName(const std::string& pictureFileName);

// The file part of loadMapCalibration: finds the calibration file beside the picture (its
// name matched without regard to letter case) and reads it. nullopt when the file is
// missing, cannot be read or holds fewer than five fields.
[[nodiscard]] std::optional<MapInfo> readMapCalibration(const std::filesystem::path& picture);

} // namespace velmora
