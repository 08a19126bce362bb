// velmora-replay without its sockets: the engine, the play's pace, what each client has still to
// take, and which clients to drop for not taking it.
#pragma once

#include "core/app/clock.h"
#include "core/replay/replay_engine.h"
#include "core/replay/traffic_player.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Seconds from any start, never going back.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual double seconds() const = 0;
};

// Fast play goes on while the monitoring client with the least waiting has less than this: the
// quickest reader sets the pace, and one that reads slowly or not at all holds up no other.
inline constexpr std::size_t kReplayFastBacklog = std::size_t{64} * 1024;
// A client with more than this waiting, or that has taken none of what waits for it for this
// long, is dropped.
inline constexpr std::size_t kReplayMaxBacklog = std::size_t{8} * 1024 * 1024;
inline constexpr double kReplayStallSeconds = 5;
// Packets heard at most per tick, so that the sockets are served between batches.
inline constexpr std::size_t kReplayBatch = 64;

struct ReplayDrop {
    ReplayClientId id = 0;
    std::string reason;
};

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
    struct Client {
        std::string buffer; // what waits is buffer from `taken` on
        std::size_t taken = 0;
        double progressAt = 0; // last time the client took bytes, or got some with none waiting

        std::size_t waiting() const { return buffer.size() - taken; }
    };

    double playSeconds() const;
    void syncPlayClock();
    bool fastPlayMayGoOn() const;
    void play();
    void collectOutput();
    std::vector<ReplayDrop> dropLaggards();
    void forget(ReplayClientId id);

    const MonotonicClock& clock_;
    ReplayEngine engine_;
    TrafficPlayer player_;
    std::map<ReplayClientId, Client> clients_;
    bool running_ = false; // some client monitoring since syncedAt_
    double played_ = 0;    // play seconds up to syncedAt_
    double syncedAt_ = 0;  // clock seconds
};

} // namespace velmora
