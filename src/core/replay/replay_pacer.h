// The pace of a play shared by velmora-replay's AGW engine and APRS-IS server: the play clock,
// which runs only while some client listens, what waits for each client, and which clients to
// drop for not taking it.
#pragma once

#include "core/replay/traffic_player.h"

#include <functional>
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

// Fast play goes on while the listening client with the least waiting has less than this: the
// quickest reader sets the pace, and one that reads slowly or not at all holds up no other.
inline constexpr std::size_t kReplayFastBacklog = std::size_t{64} * 1024;
// A client with more than this waiting, or that has taken none of what waits for it for this
// long, is dropped.
inline constexpr std::size_t kReplayMaxBacklog = std::size_t{8} * 1024 * 1024;
inline constexpr double kReplayStallSeconds = 5;
// Packets heard at most per tick, so that the sockets are served between batches.
inline constexpr std::size_t kReplayBatch = 64;

struct ReplayDrop {
    unsigned id = 0;
    std::string reason;
};

class ReplayPacer {
public:
    using Listening = std::function<bool(unsigned id)>;

    ReplayPacer(const MonotonicClock& clock, TrafficPlayer player);

    void addClient(unsigned id);
    void removeClient(unsigned id);
    bool hasClient(unsigned id) const { return clients_.count(id) != 0; }
    std::vector<unsigned> clientIds() const;

    // Bytes for a client to take.
    void queue(unsigned id, std::string_view bytes);
    // The bytes waiting for a client, and how many of them its socket took.
    std::string_view unsent(unsigned id) const;
    void sent(unsigned id, std::size_t count);

    // Starts or stops the play clock as some client listens or none does.
    void syncPlayClock(bool anyListening);
    // Hears each packet that is due, at most kReplayBatch of them.
    void play(const Listening& listening, const std::function<void(const std::string&)>& hear);
    // The clients to drop for not reading, with why; they are not removed.
    std::vector<ReplayDrop> laggards() const;
    // Seconds until the play or a client's deadline has something to do.
    std::optional<double> idleSeconds(const Listening& listening) const;

private:
    struct Client {
        std::string buffer; // what waits is buffer from `taken` on
        std::size_t taken = 0;
        double progressAt = 0; // last time the client took bytes, or got some with none waiting

        std::size_t waiting() const { return buffer.size() - taken; }
    };

    double playSeconds() const;
    bool fastPlayMayGoOn(const Listening& listening) const;

    const MonotonicClock& clock_;
    TrafficPlayer player_;
    std::map<unsigned, Client> clients_;
    bool running_ = false; // some client listening since syncedAt_
    double played_ = 0;    // play seconds up to syncedAt_
    double syncedAt_ = 0;  // clock seconds
};

} // namespace velmora
