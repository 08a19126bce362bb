// Test helpers: run decodeRX on a monitor text and collect every out-value and record.
#pragma once

#include "core/aprs/decoder.h"
#include "support/fakes.h"
#include "support/monitor_texts.h"

#include <ostream>
#include <string>
#include <vector>

namespace velmora {

// This operator is declared in velmora so gtest finds it by argument lookup when printing a
// failing DecodedReport. It prints seven fields and leaves out symbol and errors.
inline std::ostream& operator<<(std::ostream& out, const DecodedReport& d) {
    return out << "kind=" << d.kind << " Lat=[" << d.Lat << "] Lon=[" << d.Lon << "] from=["
               << d.from << "] digi=[" << d.digi << "] other=[" << d.other << "] toStation=["
               << d.toStation << "]";
}

} // namespace velmora

namespace velmora::testing {

// Decoded adds the records that decodeRX wrote to the log during the call.
struct Decoded : DecodedReport {
    std::vector<std::string> records;
};

// start lets a test prefill fields, to see which ones decodeRX overwrites. Each call uses a fresh
// log, so records hold only this call's entries.
inline Decoded decode(const std::string& monitorText, Decoded start = {}) {
    RecordingErrorLog log;
    Decoded d = std::move(start);
    decodeRX(monitorText, d, log);
    d.records = log.records;
    return d;
}

// Only the count of records is printed, not their text.
inline std::ostream& operator<<(std::ostream& out, const Decoded& d) {
    return out << static_cast<const DecodedReport&>(d) << " records=" << d.records.size();
}

} // namespace velmora::testing
