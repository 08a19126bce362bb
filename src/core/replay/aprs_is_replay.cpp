// The traffic file played to APRS-IS clients.
#include "core/replay/aprs_is_replay.h"

#include "core/aprs/monitor_text.h"

#include <algorithm>

namespace velmora {

AprsIsReplay::AprsIsReplay(const MonotonicClock& clock, TrafficPlayer player)
    : clock_(clock), pacer_(clock, std::move(player)) {}

std::optional<AprsIsClientId> AprsIsReplay::connect() {
    // At the limit the connection is refused with no id.
    if (pacer_.clientIds().size() >= kReplayMaxClients) {
        return std::nullopt;
    }
    const AprsIsClientId id = server_.connect(clock_.seconds());
    pacer_.addClient(id);
    // Moves the server's greeting into the pacer's queue for the new client.
    collect();
    return id;
}

void AprsIsReplay::disconnect(AprsIsClientId id) {
    server_.disconnect(id);
    pacer_.removeClient(id);
    // Runs after the client is gone, so the play clock sees whether any remaining client is logged
    // in.
    syncPlayClock();
}

bool AprsIsReplay::receive(AprsIsClientId id, std::string_view bytes) {
    server_.receive(id, bytes);
    // This input may have logged a client in, so the clock is synced and the login reply
    // collected.
    syncPlayClock();
    collect();
    return true;
}

std::string_view AprsIsReplay::unsent(AprsIsClientId id) const {
    return pacer_.unsent(id);
}

void AprsIsReplay::sent(AprsIsClientId id, std::size_t count) {
    pacer_.sent(id, count);
}

bool AprsIsReplay::anyLoggedIn() const {
    const auto ids = pacer_.clientIds();
    return std::any_of(ids.begin(), ids.end(), [this](unsigned id) { return listening(id); });
}

void AprsIsReplay::syncPlayClock() {
    pacer_.syncPlayClock(anyLoggedIn());
}

void AprsIsReplay::collect() {
    for (const unsigned id : pacer_.clientIds()) {
        pacer_.queue(id, server_.takeOutput(id));
    }
}

// The traffic file writes any byte as <0xNN>; APRS-IS carries the bytes themselves.
std::vector<ReplayDrop> AprsIsReplay::tick() {
    syncPlayClock();
    std::string line;
    pacer_.play([this](unsigned id) { return listening(id); },
                [this, &line](const std::string& tnc2) {
                    line.clear();
                    appendWithHexEscapes(tnc2, line);
                    // A line holding CR or LF would be split into two lines on the client's CR
                    // LF-framed stream, so it is not passed on.
                    if (line.find_first_of("\r\n") == std::string::npos) {
                        server_.hear(line);
                    }
                });
    // The server's wait until its next comment is kept for idleSeconds.
    commentIn_ = server_.tick(clock_.seconds());
    collect();
    std::vector<ReplayDrop> dropped = pacer_.laggards();
    for (const ReplayDrop& drop : dropped) {
        // Clients that do not read are disconnected here, so the returned drops need no further
        // action from the caller.
        disconnect(drop.id);
    }
    return dropped;
}

std::optional<double> AprsIsReplay::idleSeconds() const {
    std::optional<double> idle = pacer_.idleSeconds([this](unsigned id) { return listening(id); });
    // The sooner of the pacer's wait and the comment wait wins. A comment already due gives 0.
    if (commentIn_ && (!idle || *commentIn_ < *idle)) {
        idle = std::max(*commentIn_, 0.0);
    }
    return idle;
}

} // namespace velmora
