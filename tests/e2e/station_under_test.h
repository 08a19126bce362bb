// One program's link and reception, wired as the main window wires them, for end-to-end tests
// against an engine on this machine.
#pragma once

#include "core/station/reception_handler.h"
#include "frame_recorder.h"
#include "gui/link/engine_link.h"
#include "support/fakes.h"
#include "support/table_lines.h"

#include <cstdint>
#include <memory>
#include <string>

namespace velmora::e2e {

// Members are built in declaration order, and link, handler and frames take references to the ones
// above them. Moving a member up past what it uses would hand it an object not yet built.
struct StationUnderTest {
    static constexpr int kWaitMs = 20000;

    StationUnderTest(const std::string& callsign, std::uint16_t port,
                     EngineKind kind = EngineKind::Agw) {
        settings.ownCallsign = callsign;
        settings.unprotoAddress = "CQ,RELAY,WIDE,WIDE";
        settings.engineKind = kind;
        settings.agwPort = std::to_string(port);
        // Every frame, probes included, goes to the recorder. Only non-probe frames reach the
        // handler, and the handler sees each one before it is recorded.
        QObject::connect(&link, &EngineLink::frameReceived, [this](const AgwFrame& frame) {
            if (!isProbe(frame)) {
                handler.handleFrame(frame);
            }
            frames.record(frame);
        });
    }

    Settings settings;
    testing::ScriptedPrompt prompt;
    testing::RecordingErrorLog errors;
    SystemClock clock;
    EngineLink link{settings, clock, prompt};
    // The handler binds to *stations and *messages, so these pointers must not be reset while the
    // handler lives.
    std::unique_ptr<StationTable> stations = std::make_unique<StationTable>();
    std::unique_ptr<MessageTable> messages = std::make_unique<MessageTable>();
    ReceptionHandler handler{
        *stations, *messages,
        ReceptionServices{settings, link, errors, clock, [](const std::string&) {}}};
    FrameRecorder frames{kWaitMs};
};

// The station's line in the table, or "(not heard)".
inline std::string stationLine(const StationTable& table, const std::string& callsign) {
    // A slot that is not found, or whose index is past the table's count, reads as "(not heard)"
    // instead of indexing the table.
    const StationSlot slot = table.findStation(callsign);
    if (!slot.found || slot.index >= table.stationCount()) {
        return "(not heard)";
    }
    return testing::stationLine(table[slot.index]);
}

} // namespace velmora::e2e
