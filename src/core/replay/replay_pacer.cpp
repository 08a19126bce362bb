// The play clock, what waits for each client, and the dropping of clients that do not read.
#include "core/replay/replay_pacer.h"

#include <algorithm>

namespace velmora {
namespace {

std::string droppedFor(const std::string& why) {
    return "dropped: it does not read what it is sent (" + why + ")";
}

} // namespace

ReplayPacer::ReplayPacer(const MonotonicClock& clock, TrafficPlayer player)
    : clock_(clock), player_(std::move(player)), syncedAt_(clock.seconds()) {}

void ReplayPacer::addClient(unsigned id) {
    // Nothing waits for the client yet, so this time matters only until queue resets it.
    clients_[id].progressAt = clock_.seconds();
}

void ReplayPacer::removeClient(unsigned id) {
    clients_.erase(id);
}

std::vector<unsigned> ReplayPacer::clientIds() const {
    std::vector<unsigned> ids;
    ids.reserve(clients_.size());
    for (const auto& entry : clients_) {
        ids.push_back(entry.first);
    }
    return ids;
}

void ReplayPacer::queue(unsigned id, std::string_view bytes) {
    const auto found = clients_.find(id);
    if (found == clients_.end() || bytes.empty()) {
        return;
    }
    Client& client = found->second;
    // When bytes arrive with none waiting, the stall timer restarts, so an idle client is timed
    // from its first queued byte.
    if (client.waiting() == 0) {
        client.progressAt = clock_.seconds();
    }
    client.buffer += bytes;
}

std::string_view ReplayPacer::unsent(unsigned id) const {
    const auto found = clients_.find(id);
    if (found == clients_.end()) {
        return {};
    }
    return std::string_view(found->second.buffer).substr(found->second.taken);
}

void ReplayPacer::sent(unsigned id, std::size_t count) {
    const auto found = clients_.find(id);
    if (found == clients_.end() || count == 0) {
        return;
    }
    Client& client = found->second;
    // A count above what waits is capped. Any nonzero count counts as progress.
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

// Elapsed time is added only while running, so pauses leave the play position unchanged. Running
// from 10 s to 13 s adds 3 s to played_.
void ReplayPacer::syncPlayClock(bool anyListening) {
    const double now = clock_.seconds();
    if (running_) {
        played_ += now - syncedAt_;
    }
    syncedAt_ = now;
    running_ = anyListening;
}

double ReplayPacer::playSeconds() const {
    return played_ + (running_ ? clock_.seconds() - syncedAt_ : 0);
}

// Clients that are not listening never hold fast play up or let it go on.
bool ReplayPacer::fastPlayMayGoOn(const Listening& listening) const {
    return std::any_of(clients_.begin(), clients_.end(), [&listening](const auto& entry) {
        return listening(entry.first) && entry.second.waiting() < kReplayFastBacklog;
    });
}

void ReplayPacer::play(const Listening& listening,
                       const std::function<void(const std::string&)>& hear) {
    if (!running_) {
        return;
    }
    // The play time is fixed for the whole batch, so packets that fall due during it wait for the
    // next tick.
    const double now = playSeconds();
    for (std::size_t heard = 0; heard < kReplayBatch; ++heard) {
        const auto due = player_.nextDue();
        // In fast play the batch also stops once no listening client has room below
        // kReplayFastBacklog.
        if (!due || *due > now || (player_.fast() && !fastPlayMayGoOn(listening))) {
            break;
        }
        hear(player_.next().tnc2);
        player_.advance();
    }
}

std::vector<ReplayDrop> ReplayPacer::laggards() const {
    const double now = clock_.seconds();
    std::vector<ReplayDrop> drops;
    for (const auto& [id, client] : clients_) {
        // The backlog limit is checked first. A client with nothing waiting is never dropped.
        if (client.waiting() > kReplayMaxBacklog) {
            drops.push_back({id, droppedFor("over " + std::to_string(kReplayMaxBacklog >> 20) +
                                            " MiB wait for it")});
        } else if (client.waiting() > 0 && now - client.progressAt >= kReplayStallSeconds) {
            drops.push_back(
                {id, droppedFor("it took none of it for " +
                                std::to_string(static_cast<int>(kReplayStallSeconds)) + " s")});
        }
    }
    return drops;
}

// Gives the smallest deadline, clamped at 0. When the play is stopped or exhausted and nothing
// waits for any client, it returns nothing.
std::optional<double> ReplayPacer::idleSeconds(const Listening& listening) const {
    std::optional<double> idle;
    const auto upTo = [&idle](double seconds) {
        seconds = std::max(seconds, 0.0);
        idle = idle ? std::min(*idle, seconds) : seconds;
    };
    if (running_) {
        if (const auto due = player_.nextDue()) {
            if (!player_.fast()) {
                upTo(*due - playSeconds());
            } else if (fastPlayMayGoOn(listening)) {
                upTo(0);
            }
        }
    }
    const double now = clock_.seconds();
    for (const auto& [id, client] : clients_) {
        if (client.waiting() > kReplayMaxBacklog) {
            upTo(0);
        } else if (client.waiting() > 0) {
            // A client that stalled 3 s ago with kReplayStallSeconds at 5 is due in 2 s.
            upTo(client.progressAt + kReplayStallSeconds - now);
        }
    }
    return idle;
}

} // namespace velmora
