// When an own object or item goes on air. A new or changed one is sent at once, again soon, and
// then at an interval that doubles up to the regular rate; a killed one a few more times, the
// interval doubling too, and then no more. Times are seconds on any steady count.
#pragma once

#include <optional>

namespace velmora {

// The first repeat. A digipeater drops a copy of a frame it heard within the last 30 seconds,
// so a sooner repeat would not be carried.
inline constexpr long long kObjectFirstRepeatSeconds = 30;
inline constexpr long long kObjectRegularSecondsDefault = 10LL * 60;
// The sendings of a kill report after its first.
inline constexpr int kKilledObjectRepeats = 3;

class ObjectSendSchedule {
public:
    // `regularSeconds` 0: a live object is sent on its changes only, each time once.
    explicit ObjectSendSchedule(long long regularSeconds = kObjectRegularSecondsDefault);

    // Placed, edited or moved at `now`: due at once, and the decay starts again.
    void changed(long long now);
    // Killed at `now`: due at once, then kKilledObjectRepeats times more.
    void killed(long long now);
    // Sent at `now`: the next sending is reckoned from it.
    void sent(long long now);

    bool due(long long now) const { return next_ && *next_ <= now; }
    // None once a killed object's repeats are done, or with no regular rate after a sending.
    std::optional<long long> nextSend() const { return next_; }
    std::optional<long long> lastSent() const { return last_; }

private:
    long long regular_;
    long long interval_ = kObjectFirstRepeatSeconds;
    std::optional<long long> next_{};
    std::optional<long long> last_{};
    std::optional<int> killRepeatsLeft_{}; // set once killed
};

} // namespace velmora
