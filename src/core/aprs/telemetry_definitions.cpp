// The messages that say what a station's telemetry means, and its values read with them.
#include "core/aprs/telemetry.h"
#include "core/aprs/telemetry_fields.h"

namespace velmora {

using namespace telemetry_fields;

namespace {

// The thirteen names (or units) of PARM. and UNIT.: five channels, then eight bits, each without
// the blanks around it.
void readLabels(std::string_view text, std::array<std::string, kTelemetryChannels>& channels,
                std::array<std::string, kTelemetryBits>& bits) {
    // nextField yields empty fields once the text is used up, so names not sent become empty. All
    // thirteen are replaced, which clears what an earlier message said.
    for (auto& channel : channels) {
        channel = trimmed(nextField(text));
    }
    for (auto& bit : bits) {
        bit = trimmed(nextField(text));
    }
}

// Fifteen coefficients, a, b and c for each channel; a blank one, or one not sent, keeps its
// neutral value (0, 1, 0).
bool readEquations(std::string_view text, std::array<TelemetryEquation, kTelemetryChannels>& out) {
    // The coefficients are built in a copy starting from the neutral values, so a failure part way
    // through leaves `out` as it was.
    std::array<TelemetryEquation, kTelemetryChannels> equations{};
    for (auto& equation : equations) {
        // Read in the order a, b, c for channel 1, then channel 2, and so on.
        for (double* coefficient : {&equation.a, &equation.b, &equation.c}) {
            const std::string_view field = nextField(text);
            if (trimmed(field).empty()) {
                continue;
            }
            const auto value = readDecimal(field);
            // A single coefficient that is not a number rejects the whole message.
            if (!value) {
                return false;
            }
            *coefficient = *value;
        }
    }
    out = equations;
    return true;
}

// "BBBBBBBB,Project title".
bool readBitSense(std::string_view text, TelemetryDefinitions& definitions) {
    const std::string_view digits = nextField(text);
    // Anything but exactly eight "0"/"1" digits fails before anything is changed.
    if (digits.size() != kTelemetryBits || digits.find_first_not_of("01") != std::string::npos) {
        return false;
    }
    for (std::size_t i = 0; i < kTelemetryBits; ++i) {
        definitions.bitSense[i] = digits[i] == '1';
    }
    // The title is everything after the first comma, untrimmed, including any further commas.
    definitions.projectTitle = text;
    return true;
}

} // namespace

bool readTelemetryDefinition(std::string_view text, TelemetryDefinitions& definitions) {
    // substr clamps, so text shorter than five characters gives a shorter kind that matches none
    // of the four.
    const std::string_view kind = text.substr(0, 5);
    const std::string_view rest = text.substr(kind.size());
    if (kind == "PARM.") {
        readLabels(rest, definitions.channelNames, definitions.bitNames);
        return true;
    }
    if (kind == "UNIT.") {
        readLabels(rest, definitions.channelUnits, definitions.bitLabels);
        return true;
    }
    if (kind == "EQNS.") {
        return readEquations(rest, definitions.equations);
    }
    if (kind == "BITS.") {
        return readBitSense(rest, definitions);
    }
    return false;
}

std::optional<ChannelReading> channelReading(const TelemetryReport& report,
                                             const TelemetryDefinitions& definitions,
                                             std::size_t index) {
    if (index >= kTelemetryChannels || !report.channels[index]) {
        return std::nullopt;
    }
    const double x = *report.channels[index];
    const TelemetryEquation& equation = definitions.equations[index];
    // For example, with a=0, b=0.5, c=-10 and x=100, this gives 0 + 50 - 10 = 40.
    return ChannelReading{equation.a * x * x + equation.b * x + equation.c,
                          definitions.channelNames[index], definitions.channelUnits[index]};
}

std::optional<BitReading> bitReading(const TelemetryReport& report,
                                     const TelemetryDefinitions& definitions, std::size_t index) {
    if (index >= kTelemetryBits || !report.bits) {
        return std::nullopt;
    }
    // "On" means the bit as sent equals its sense. With BITS. giving a sense of 0, a sent 0 reads
    // as on.
    return BitReading{(*report.bits)[index] == definitions.bitSense[index],
                      definitions.bitNames[index], definitions.bitLabels[index]};
}

} // namespace velmora
