// Test helpers: run decodeRX on a monitor text and collect every out-value and record.
#pragma once

#include "core/aprs/decoder.h"
#include "support/fakes.h"

#include <ostream>
#include <string>
#include <vector>

namespace velmora::testing {

struct Decoded : DecodedReport {
    std::vector<std::string> records;
};

inline Decoded decode(const std::string& monitorText, Decoded start = {}) {
    RecordingErrorLog log;
    Decoded d = std::move(start);
    decodeRX(monitorText, d, log);
    d.records = log.records;
    return d;
}

// The monitor text Direwolf delivers for a heard frame.
inline std::string monitorText(const std::string& info, const std::string& path = "WIDE1-1,WIDE2-1",
                               const std::string& destination = "APRS",
                               const std::string& source = "AB1CD-9") {
    std::string text = " 1:Fm " + source + " To " + destination;
    if (!path.empty()) {
        text += " Via " + path;
    }
    return text + " <UI pid=F0 Len=" + std::to_string(info.size()) + " PF=0 >[20:51:59]\r" + info +
           "\r";
}

inline std::ostream& operator<<(std::ostream& out, const Decoded& d) {
    return out << "kind=" << d.kind << " Lat=[" << d.Lat << "] Lon=[" << d.Lon << "] from=["
               << d.from << "] digi=[" << d.digi << "] other=[" << d.other << "] toStation=["
               << d.toStation << "] records=" << d.records.size();
}

} // namespace velmora::testing
