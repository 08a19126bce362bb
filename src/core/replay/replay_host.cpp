// The play's pace over the clients, and the dropping of those that do not take what they are
// sent.
#include "core/replay/replay_host.h"

#include <algorithm>

namespace velmora {

// The engine time-stamps monitor text with the wall clock; the pacer times play and stalls with
// the monotonic clock.
ReplayHost::ReplayHost(const Clock& wallClock, const MonotonicClock& clock, TrafficPlayer player)
    : engine_(wallClock), pacer_(clock, std::move(player)) {}

std::optional<ReplayClientId> ReplayHost::connect() {
    const auto id = engine_.connect();
    // The pacer tracks only clients the engine accepted.
    if (id) {
        pacer_.addClient(*id);
    }
    return id;
}

void ReplayHost::disconnect(ReplayClientId id) {
    forget(id);
    syncPlayClock();
}

bool ReplayHost::receive(ReplayClientId id, std::string_view bytes) {
    // An id already forgotten, for instance after a drop, also gives false.
    if (!pacer_.hasClient(id)) {
        return false;
    }
    const bool ok = engine_.receive(id, bytes);
    if (!ok) {
        forget(id);
    }
    // An "m" frame may have turned monitoring on or off, so the play clock is synced before the
    // client's answers are queued.
    syncPlayClock();
    collectOutput();
    return ok;
}

std::string_view ReplayHost::unsent(ReplayClientId id) const {
    return pacer_.unsent(id);
}

void ReplayHost::sent(ReplayClientId id, std::size_t count) {
    pacer_.sent(id, count);
}

std::vector<ReplayDrop> ReplayHost::tick() {
    syncPlayClock();
    // Each heard packet's output is queued at once, so the fast-play backlog check sees it before
    // the next packet.
    pacer_.play([this](unsigned id) { return listening(id); },
                [this](const std::string& tnc2) {
                    engine_.hear(tnc2);
                    collectOutput();
                });
    return dropLaggards();
}

std::optional<double> ReplayHost::idleSeconds() const {
    return pacer_.idleSeconds([this](unsigned id) { return listening(id); });
}

void ReplayHost::syncPlayClock() {
    pacer_.syncPlayClock(engine_.anyMonitoring());
}

void ReplayHost::collectOutput() {
    for (const unsigned id : pacer_.clientIds()) {
        if (engine_.pendingOutput(id) != 0) {
            pacer_.queue(id, engine_.takeOutput(id));
        }
    }
}

std::vector<ReplayDrop> ReplayHost::dropLaggards() {
    std::vector<ReplayDrop> drops = pacer_.laggards();
    for (const auto& drop : drops) {
        forget(drop.id);
    }
    // Dropped monitoring clients may leave nobody listening, which stops the play clock.
    if (!drops.empty()) {
        syncPlayClock();
    }
    return drops;
}

void ReplayHost::forget(ReplayClientId id) {
    engine_.disconnect(id);
    pacer_.removeClient(id);
}

} // namespace velmora
