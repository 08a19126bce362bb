// Fuzzes the calibration file reader and the coordinate readers its fields feed.
#include "core/geo/coordinates.h"
#include "core/geo/map_info.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const velmora::MapInfoParse parsed = velmora::parseMapCalibration(bytes);
    // The coordinate calls run only on a file the reader accepts, and they take its four corner
    // fields as input.
    if (parsed.ok) {
        const float top = velmora::convertLatORLontoDecimal(parsed.info.lat1);
        const float left = velmora::convertLatORLontoDecimal(parsed.info.lon1);
        const float bottom = velmora::convertLatORLontoDecimal(parsed.info.lat2);
        const float right = velmora::convertLatORLontoDecimal(parsed.info.lon2);
        // The step divides each span by a fixed 1440 for latitude and 2880 for longitude. For
        // example, top 52 and bottom 50 give 2/1440, about 0.00139. The flag is true with
        // latitudes and false with longitudes.
        velmora::convertLatORLontoXY(parsed.info.title, (top - bottom) / 1440.0F, top, bottom,
                                     true);
        velmora::convertLatORLontoXY(parsed.info.title, (left - right) / 2880.0F, left, right,
                                     false);
        // All results are discarded, since only surviving the calls matters.
        velmora::convertDecimaltoLatORLon(top, true, false);
        velmora::convertDecimaltoLatORLon(left, false, true);
    }
    return 0;
}
