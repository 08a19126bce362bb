// Fuzzes the traffic file reader, and checks that every packet it keeps plays as a monitor
// frame and that its times never go back.
#include "core/aprs/monitor_text.h"
#include "core/replay/ax25_frame.h"
#include "core/replay/traffic_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const velmora::TrafficFile file = velmora::readTrafficFile(bytes);
    double last = 0;
    int lastLine = 0;
    for (const auto& entry : file.entries) {
        std::string monitor;
        if (entry.seconds < last || entry.line <= lastLine ||
            !velmora::tnc2ToMonitorText(entry.tnc2, "00:00:00", monitor).ok) {
            std::abort();
        }
        velmora::ax25FromTnc2(entry.tnc2);
        last = entry.seconds;
        lastLine = entry.line;
    }
    return 0;
}
