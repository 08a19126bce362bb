// The splash's pause until the clock's seconds value changes.
#include "core/app/second_wait.h"

#include <thread>

namespace velmora {

int waitForNextSecond(const Clock& clock, std::chrono::milliseconds limit,
                      const std::function<void()>& betweenReadings) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const int start = clock.now().second;
    int readings = 1;
    while (true) {
        ++readings;
        if (clock.now().second != start || std::chrono::steady_clock::now() >= deadline) {
            return readings;
        }
        if (betweenReadings) {
            betweenReadings();
        }
        // A short nap between readings: the wait stays as long without keeping a core busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace velmora
