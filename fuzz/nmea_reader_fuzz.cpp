// Any bytes from a serial GPS receiver, in any chunking, are cut into lines and read as NMEA
// sentences without harm: a report always has a position inside the globe when it claims a
// fix, and a refused or ignored line gives no report.
#include "core/gps/gps_line_splitter.h"
#include "core/gps/nmea_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void checkNmeaResult(const velmora::GpsLineResult& result) {
    const velmora::GpsReport& report = result.report;
    if (result.verdict != velmora::GpsLineVerdict::Report) {
        if (!(report == velmora::GpsReport{})) {
            std::abort();
        }
        return;
    }
    const bool placed = report.latitude && report.longitude;
    if (report.hasFix.value_or(false) && !placed) {
        std::abort();
    }
    if (placed && (*report.latitude < -90.0 || *report.latitude > 90.0 ||
                   *report.longitude < -180.0 || *report.longitude > 180.0)) {
        std::abort();
    }
    if (report.courseDegrees && (*report.courseDegrees < 0.0 || *report.courseDegrees > 360.0)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    checkNmeaResult(velmora::readNmeaSentence(bytes));
    // The first byte sets the chunk size, so splits are explored as well as contents.
    const std::size_t chunk = 1 + data[0] % 64;
    velmora::GpsLineSplitter splitter;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        splitter.append(bytes.substr(at, chunk));
        while (const auto line = splitter.next()) {
            if (line->size() > velmora::GpsLineSplitter::kMaxLine) {
                std::abort();
            }
            checkNmeaResult(velmora::readNmeaSentence(*line));
        }
    }
    return 0;
}
