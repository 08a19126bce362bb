// The play's pace over the clients, and the dropping of those that do not take what they are
// sent.
#include "core/replay/replay_host.h"

#include <algorithm>

namespace velmora {
namespace {

std::string droppedFor(const std::string& why) {
    return "dropped: it does not read what it is sent (" + why + ")";
}

} // namespace

ReplayHost::ReplayHost(const Clock& wallClock, const MonotonicClock& clock, TrafficPlayer player)
    : clock_(clock), engine_(wallClock), player_(std::move(player)), syncedAt_(clock.seconds()) {}

std::optional<ReplayClientId> ReplayHost::connect() {
    const auto id = engine_.connect();
    if (id) {
        clients_[*id];
    }
    return id;
}

void ReplayHost::disconnect(ReplayClientId id) {
    forget(id);
    syncPlayClock();
}

bool ReplayHost::receive(ReplayClientId id, std::string_view bytes) {
    if (!clients_.count(id)) {
        return false;
    }
    const bool ok = engine_.receive(id, bytes);
    if (!ok) {
        forget(id);
    }
    syncPlayClock();
    collectOutput();
    return ok;
}

std::string_view ReplayHost::unsent(ReplayClientId id) const {
    const auto found = clients_.find(id);
    if (found == clients_.end()) {
        return {};
    }
    return std::string_view(found->second.buffer).substr(found->second.taken);
}

void ReplayHost::sent(ReplayClientId id, std::size_t count) {
    const auto found = clients_.find(id);
    if (found == clients_.end() || count == 0) {
        return;
    }
    Client& client = found->second;
    client.taken += std::min(count, client.waiting());
    client.progressAt = clock_.seconds();
    if (client.waiting() == 0) {
        client.buffer.clear();
        client.taken = 0;
    } else if (client.taken >= client.waiting()) {
        // Moving what waits to the front costs no more than what was taken since the last move.
        client.buffer.erase(0, client.taken);
        client.taken = 0;
    }
}

std::vector<ReplayDrop> ReplayHost::tick() {
    syncPlayClock();
    play();
    return dropLaggards();
}

std::optional<double> ReplayHost::idleSeconds() const {
    std::optional<double> idle;
    const auto upTo = [&idle](double seconds) {
        seconds = std::max(seconds, 0.0);
        idle = idle ? std::min(*idle, seconds) : seconds;
    };
    if (running_) {
        if (const auto due = player_.nextDue()) {
            if (!player_.fast()) {
                upTo(*due - playSeconds());
            } else if (fastPlayMayGoOn()) {
                upTo(0);
            }
        }
    }
    const double now = clock_.seconds();
    for (const auto& [id, client] : clients_) {
        if (client.waiting() > kReplayMaxBacklog) {
            upTo(0);
        } else if (client.waiting() > 0) {
            upTo(client.progressAt + kReplayStallSeconds - now);
        }
    }
    return idle;
}

double ReplayHost::playSeconds() const {
    return played_ + (running_ ? clock_.seconds() - syncedAt_ : 0);
}

void ReplayHost::syncPlayClock() {
    const double now = clock_.seconds();
    if (running_) {
        played_ += now - syncedAt_;
    }
    syncedAt_ = now;
    running_ = engine_.anyMonitoring();
}

bool ReplayHost::fastPlayMayGoOn() const {
    for (const auto& [id, client] : clients_) {
        if (engine_.monitoring(id) && client.waiting() < kReplayFastBacklog) {
            return true;
        }
    }
    return false;
}

void ReplayHost::play() {
    if (!running_) {
        return;
    }
    const double now = playSeconds();
    for (std::size_t heard = 0; heard < kReplayBatch; ++heard) {
        const auto due = player_.nextDue();
        if (!due || *due > now || (player_.fast() && !fastPlayMayGoOn())) {
            break;
        }
        engine_.hear(player_.next().tnc2);
        player_.advance();
        collectOutput();
    }
}

void ReplayHost::collectOutput() {
    for (auto& [id, client] : clients_) {
        if (engine_.pendingOutput(id) == 0) {
            continue;
        }
        if (client.waiting() == 0) {
            client.progressAt = clock_.seconds();
        }
        client.buffer += engine_.takeOutput(id);
    }
}

std::vector<ReplayDrop> ReplayHost::dropLaggards() {
    const double now = clock_.seconds();
    std::vector<ReplayDrop> drops;
    for (const auto& [id, client] : clients_) {
        if (client.waiting() > kReplayMaxBacklog) {
            drops.push_back({id, droppedFor("over " + std::to_string(kReplayMaxBacklog >> 20) +
                                            " MiB wait for it")});
        } else if (client.waiting() > 0 && now - client.progressAt >= kReplayStallSeconds) {
            drops.push_back(
                {id, droppedFor("it took none of it for " +
                                std::to_string(static_cast<int>(kReplayStallSeconds)) + " s")});
        }
    }
    for (const auto& drop : drops) {
        forget(drop.id);
    }
    if (!drops.empty()) {
        syncPlayClock();
    }
    return drops;
}

void ReplayHost::forget(ReplayClientId id) {
    engine_.disconnect(id);
    clients_.erase(id);
}

} // namespace velmora
