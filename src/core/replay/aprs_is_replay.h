// velmora-replay as an APRS-IS server, without its sockets: the traffic file played to the
// logged-in clients at its pace, and the clients that do not take what they are sent dropped.
#pragma once

#include "core/replay/aprs_is_server.h"
#include "core/replay/replay_host.h"
#include "core/replay/traffic_player.h"

#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora {

class AprsIsReplay {
public:
    AprsIsReplay(const MonotonicClock& clock, TrafficPlayer player);

    // As ReplayHost's, so that one socket loop serves either.
    std::optional<AprsIsClientId> connect();
    void disconnect(AprsIsClientId id);
    bool receive(AprsIsClientId id, std::string_view bytes);

    std::string_view unsent(AprsIsClientId id) const;
    void sent(AprsIsClientId id, std::size_t count);

    // Plays what is due and sends the comments due; returns the clients dropped for not reading,
    // already disconnected.
    std::vector<ReplayDrop> tick();
    // Seconds until tick has something to do.
    std::optional<double> idleSeconds() const;

    const AprsIsServer& server() const { return server_; }

private:
    struct Waiting {
        std::string bytes;
        std::size_t taken = 0;
        double progressAt = 0;
        std::size_t size() const { return bytes.size() - taken; }
    };

    bool anyLoggedIn() const;
    void syncPlayClock();
    double playSeconds() const;
    void play();
    void collect();
    bool fastPlayMayGoOn() const;

    const MonotonicClock& clock_;
    AprsIsServer server_;
    TrafficPlayer player_;
    std::map<AprsIsClientId, Waiting> waiting_;
    std::optional<double> commentIn_;
    bool running_ = false;
    double played_ = 0;
    double syncedAt_ = 0;
};

} // namespace velmora
