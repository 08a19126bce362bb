// The calibration file of a map picture: its two corners and its title.
#include "core/geo/map_info.h"

#include "core/app/file_names.h"
#include "core/geo/sequential_reader.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace velmora {

namespace {

// Calibration files are a few dozen bytes; anything past this cannot hold a sensible map.
constexpr std::streamsize kMaxCalibrationBytes = 1 << 20;

// Only ASCII letters are upper-cased, by subtracting the 32 between 'a' and 'A'; every other byte
// passes through unchanged.
std::string upperCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; });
    return text;
}

// A corner field goes to the latitude when it names a hemisphere N or S.
void placeCornerField(std::string field, std::string& lat, std::string& lon) {
    // Upper-casing first lets a lower-case "n" or "s" count as a hemisphere, and the stored field
    // keeps the change, so "51.40.00n" is kept as "51.40.00N".
    field = upperCased(std::move(field));
    if (field.find_first_of("NS") != std::string::npos) {
        lat = std::move(field);
    } else {
        lon = std::move(field);
    }
}

// Reads at most kMaxCalibrationBytes from the start of the file. A shorter file is not an error,
// because only a bad stream fails and the buffer is cut to the bytes actually read.
std::optional<std::string> readPrefix(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(kMaxCalibrationBytes), '\0');
    in.read(bytes.data(), kMaxCalibrationBytes);
    if (in.bad()) {
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

} // namespace

// Fields 0 and 1 fill the first corner and fields 2 and 3 the second. Each one goes to latitude or
// longitude by its own hemisphere letter, so their order within a corner does not matter. The
// fifth field is the title, and anything after it is ignored.
MapInfoParse parseMapCalibration(std::string_view bytes) {
    SequentialReader reader(bytes);
    std::optional<std::string> fields[5];
    for (auto& field : fields) {
        field = reader.readField();
        if (!field) {
            return {Result::failure("Fewer than five fields"), {}};
        }
    }
    MapInfoParse result;
    placeCornerField(*fields[0], result.info.lat1, result.info.lon1);
    placeCornerField(*fields[1], result.info.lat1, result.info.lon1);
    placeCornerField(*fields[2], result.info.lat2, result.info.lon2);
    placeCornerField(*fields[3], result.info.lat2, result.info.lon2);
    result.info.title = *fields[4];
    return result;
}

std::string mapInfoLine(const MapInfo& info) {
    return info.title + "    [ " + info.lat1 + " <> " + info.lon1 + "     " + info.lat2 + " <> " +
           info.lon2 + "]";
}

// The name is cut at the first point, not the last, so every extension after it is dropped.
std::string calibrationFileName(const std::string& pictureFileName) {
    const std::size_t point = pictureFileName.find('.');
    if (point == std::string::npos) {
        return pictureFileName + ".inf";
    }
    return pictureFileName.substr(0, point + 1) + "inf";
}

// A bare file name has an empty parent path, so "." is searched instead.
std::optional<MapInfo> readMapCalibration(const std::filesystem::path& picture) {
    const auto file = findFileNoCase(picture.parent_path().empty() ? "." : picture.parent_path(),
                                     calibrationFileName(picture.filename().string()));
    if (!file) {
        return std::nullopt;
    }
    const auto bytes = readPrefix(*file);
    if (!bytes) {
        return std::nullopt;
    }
    MapInfoParse parsed = parseMapCalibration(*bytes);
    if (!parsed.ok) {
        return std::nullopt;
    }
    return std::move(parsed.info);
}

} // namespace velmora
