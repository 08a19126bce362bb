// Telemetry: a station's analogue channels and bits, sent as "T#SSS,A1,A2,A3,A4,A5,BBBBBBBB" or
// in base 91 inside a comment ("|ss11223344556677|"), and the four messages a station sends to
// itself to say what they mean: PARM. (names), UNIT. (units), EQNS. (scaling) and BITS. (the
// sense of each bit and the project's title).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

constexpr std::size_t kTelemetryChannels = 5;
constexpr std::size_t kTelemetryBits = 8;

struct TelemetryReport {
    std::optional<int> sequence{}; // absent for "T#MIC"
    // The values as sent, before scaling; a channel the report does not carry is absent.
    std::array<std::optional<double>, kTelemetryChannels> channels{};
    std::optional<std::array<bool, kTelemetryBits>> bits{}; // bits[0] is B1, the first sent
    bool operator==(const TelemetryReport&) const = default;
};

// `info` is the information field from "T#" on: a sequence number (or "MIC"), one to five
// analogue values and the eight bits. Nothing for anything else. Any bytes are accepted.
[[nodiscard]] std::optional<TelemetryReport> readTelemetryReport(std::string_view info);

// The first "|ss11..|" in `comment`: a sequence number, one to five channels and the bits as
// an optional sixth, two base-91 characters each. Nothing when the comment has none.
[[nodiscard]] std::optional<TelemetryReport> readCommentTelemetry(std::string_view comment);

// A channel's value is a·x² + b·x + c of the value x sent.
struct TelemetryEquation {
    double a = 0.0;
    double b = 1.0;
    double c = 0.0;
    bool operator==(const TelemetryEquation&) const = default;
};

// What a station said its telemetry means; a name or unit it left blank is empty.
struct TelemetryDefinitions {
    std::array<std::string, kTelemetryChannels> channelNames{};
    std::array<std::string, kTelemetryBits> bitNames{};
    std::array<std::string, kTelemetryChannels> channelUnits{};
    std::array<std::string, kTelemetryBits> bitLabels{};
    std::array<TelemetryEquation, kTelemetryChannels> equations{};
    // The value of each bit that means "on"; 1 unless BITS. said otherwise.
    std::array<bool, kTelemetryBits> bitSense{true, true, true, true, true, true, true, true};
    std::string projectTitle{};
    bool operator==(const TelemetryDefinitions&) const = default;
};

// Reads the text of a message (after the addressee, without its "{" message number) into
// `definitions` when it is one of PARM., UNIT., EQNS. or BITS.; each replaces what the last one
// of its kind said. False, and `definitions` left as it is, for any other text or an EQNS. or
// BITS. that does not read.
bool readTelemetryDefinition(std::string_view text, TelemetryDefinitions& definitions);

struct ChannelReading {
    double value = 0.0; // scaled by the channel's equation
    std::string name{};
    std::string unit{};
    bool operator==(const ChannelReading&) const = default;
};

// Channel `index` (0 to 4) of `report`, scaled, named and with its unit; nothing when the report
// does not carry it.
[[nodiscard]] std::optional<ChannelReading> channelReading(const TelemetryReport& report,
                                                           const TelemetryDefinitions& definitions,
                                                           std::size_t index);

struct BitReading {
    bool on = false; // the bit as sent equals its sense
    std::string name{};
    std::string label{};
    bool operator==(const BitReading&) const = default;
};

// Bit `index` (0 to 7) of `report`; nothing when the report carries no bits.
[[nodiscard]] std::optional<BitReading> bitReading(const TelemetryReport& report,
                                                   const TelemetryDefinitions& definitions,
                                                   std::size_t index);

} // namespace velmora
