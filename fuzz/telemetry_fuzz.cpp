// Any bytes as a telemetry report, a comment and a definition message: nothing throws, a
// base-91 value never exceeds two characters' worth, and every channel and bit can be read.
#include "core/aprs/telemetry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// This is the highest value two base-91 digits (each 0 to 90) can encode: 90 × 91 + 90 = 8280.
constexpr double kLargestBase91Pair = 90 * 91 + 90;

void readEveryChannel(const velmora::TelemetryReport& report,
                      const velmora::TelemetryDefinitions& definitions) {
    // The loop runs one index past the last channel. Index kTelemetryChannels must always give no
    // reading, and every lower index must give one exactly when that channel was present.
    for (std::size_t i = 0; i <= velmora::kTelemetryChannels; ++i) {
        if (channelReading(report, definitions, i).has_value() !=
            (i < velmora::kTelemetryChannels && report.channels[i].has_value())) {
            std::abort();
        }
    }
    // Bits are present or absent as a whole, so each in-range bit is readable exactly when `bits`
    // is set, and the extra index past the end never is.
    for (std::size_t i = 0; i <= velmora::kTelemetryBits; ++i) {
        if (bitReading(report, definitions, i).has_value() !=
            (i < velmora::kTelemetryBits && report.bits.has_value())) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TelemetryDefinitions definitions;
    // The same bytes are also tried as a definition message. Whatever that sets, or leaves empty,
    // is what both readings below are checked against.
    static_cast<void>(readTelemetryDefinition(bytes, definitions));
    if (const auto report = readTelemetryReport(bytes)) {
        // A sequence number, when present, must lie from 0 to 99999.
        if (report->sequence && (*report->sequence < 0 || *report->sequence > 99999)) {
            std::abort();
        }
        readEveryChannel(*report, definitions);
    }
    // Each compressed channel taken from a comment must fit in two base-91 digits.
    if (const auto report = readCommentTelemetry(bytes)) {
        for (const auto& channel : report->channels) {
            if (channel && (*channel < 0 || *channel > kLargestBase91Pair)) {
                std::abort();
            }
        }
        readEveryChannel(*report, definitions);
    }
    return 0;
}
