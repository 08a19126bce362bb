// velmora-replay without its sockets: the engine, the play's pace, what each client has still to
// take, and which clients to drop for not taking it.
#pragma once

#include "core/app/clock.h"
#include "core/replay/replay_engine.h"
#include "core/replay/replay_pacer.h"
#include "core/replay/traffic_player.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class ReplayHost {
public:
    // The play runs only while some client has monitoring on: it starts when the first turns it
    // on, and waits, from where it is in the file, while none has.
    ReplayHost(const Clock& wallClock, const MonotonicClock& clock, TrafficPlayer player);

    // As ReplayEngine::connect.
    std::optional<ReplayClientId> connect();
    void disconnect(ReplayClientId id);
    // As ReplayEngine::receive. False when the client sent a frame longer than allowed: it is
    // dropped, already disconnected.
    bool receive(ReplayClientId id, std::string_view bytes);

    // The bytes waiting for a client, and how many of them its socket took.
    std::string_view unsent(ReplayClientId id) const;
    void sent(ReplayClientId id, std::size_t count);

    // Plays what is due and returns the clients dropped, already disconnected.
    std::vector<ReplayDrop> tick();
    // Seconds until tick has something to do; nothing while only a client can give it work (a
    // request, turning monitoring on, taking what waits for it).
    std::optional<double> idleSeconds() const;

    std::size_t clientCount() const { return engine_.clientCount(); }

private:
    bool listening(ReplayClientId id) const { return engine_.monitoring(id); }
    void syncPlayClock();
    void collectOutput();
    std::vector<ReplayDrop> dropLaggards();
    void forget(ReplayClientId id);

    ReplayEngine engine_;
    ReplayPacer pacer_;
};

} // namespace velmora
