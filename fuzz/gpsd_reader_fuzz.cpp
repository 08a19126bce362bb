// Any line from gpsd is read without harm: JSON nested beyond the limit is refused rather than
// recursed into, a refused or ignored line gives no report, and a fix always has its position.
#include "core/gps/gpsd_reader.h"
#include "core/gps/json_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    (void)velmora::readJson(line);
    const velmora::GpsLineResult result = velmora::readGpsdLine(line);
    const velmora::GpsReport& report = result.report;
    if (result.verdict != velmora::GpsLineVerdict::Report && !(report == velmora::GpsReport{})) {
        std::abort();
    }
    if (report.hasFix.value_or(false) && (!report.latitude || !report.longitude)) {
        std::abort();
    }
    if (report.satellitesUsed && *report.satellitesUsed < 0) {
        std::abort();
    }
    return 0;
}
