// velmora-replay as an APRS-IS server, without its sockets: the traffic file played to the
// logged-in clients at its pace, and the clients that do not take what they are sent dropped.
#pragma once

#include "core/replay/aprs_is_server.h"
#include "core/replay/replay_engine.h"
#include "core/replay/replay_pacer.h"
#include "core/replay/traffic_player.h"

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
    bool listening(AprsIsClientId id) const { return server_.login(id).has_value(); }
    bool anyLoggedIn() const;
    void syncPlayClock();
    void collect();

    const MonotonicClock& clock_;
    AprsIsServer server_;
    ReplayPacer pacer_;
    std::optional<double> commentIn_;
};

} // namespace velmora
