// A reception handler with its tables, wired as the main window wires it, for benchmarks: what
// it sends is dropped, and its error records go to the log it is given.
#pragma once

#include "bench_fakes.h"
#include "core/app/clock.h"
#include "core/app/error_log.h"
#include "core/station/reception_handler.h"

#include <memory>
#include <string>

namespace velmora {

struct ReceptionRig {
    explicit ReceptionRig(ErrorLog& errors)
        : handler(*stations, *messages,
                  {settings, link, errors, clock, [](const std::string&) {}}) {}

    static Settings stationSettings() {
        Settings settings;
        settings.ownCallsign = "NOCALL-9";
        return settings;
    }

    Settings settings = stationSettings();
    DiscardingSender link;
    SystemClock clock;
    std::unique_ptr<StationTable> stations = std::make_unique<StationTable>();
    std::unique_ptr<MessageTable> messages = std::make_unique<MessageTable>();
    ReceptionHandler handler;
};

} // namespace velmora
