// Fuzzes the object file reader: every object it keeps can be sent, and the file written of
// them reads back the same.
#include "core/objects/object_file.h"
#include "core/objects/object_report.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const velmora::ObjectFileRead read = velmora::readObjectFile(bytes);
    for (const velmora::ObjectReport& report : read.objects) {
        if (velmora::encodeObjectReport(report, {2026, 12, 31, 23, 59, 0}).empty()) {
            std::abort();
        }
    }
    // Positions are written to six decimals, so the second writing is the one to compare.
    const std::string written = velmora::writeObjectFile(read.objects);
    const velmora::ObjectFileRead again = velmora::readObjectFile(written);
    if (!again.errors.empty() || again.objects.size() != read.objects.size() ||
        velmora::writeObjectFile(again.objects) != written) {
        std::abort();
    }
    return 0;
}
