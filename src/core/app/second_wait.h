// The splash's pause: until the clock's seconds value changes, so always under one second.
#pragma once

#include "core/app/clock.h"

#include <chrono>
#include <functional>

namespace velmora {

// Reads `clock` until its seconds value differs from the first reading and returns how many
// readings that took. Gives up after `limit` of real time, so a clock that stands still (or a
// stopped test clock) cannot hang start-up. `betweenReadings` runs after every reading but the
// last (the splash uses it to get drawn while it waits).
int waitForNextSecond(const Clock& clock,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(1100),
                      const std::function<void()>& betweenReadings = {});

} // namespace velmora
