// The traffic file played to APRS-IS clients.
#include "core/replay/aprs_is_replay.h"

#include "core/aprs/monitor_text.h"

#include <algorithm>

namespace velmora {

AprsIsReplay::AprsIsReplay(const MonotonicClock& clock, TrafficPlayer player)
    : clock_(clock), player_(std::move(player)), syncedAt_(clock.seconds()) {}

std::optional<AprsIsClientId> AprsIsReplay::connect() {
    if (waiting_.size() >= kReplayMaxClients) {
        return std::nullopt;
    }
    const AprsIsClientId id = server_.connect(clock_.seconds());
    waiting_[id].progressAt = clock_.seconds();
    collect();
    return id;
}

void AprsIsReplay::disconnect(AprsIsClientId id) {
    server_.disconnect(id);
    waiting_.erase(id);
    syncPlayClock();
}

bool AprsIsReplay::receive(AprsIsClientId id, std::string_view bytes) {
    server_.receive(id, bytes);
    syncPlayClock();
    collect();
    return true;
}

std::string_view AprsIsReplay::unsent(AprsIsClientId id) const {
    const auto found = waiting_.find(id);
    return found == waiting_.end()
               ? std::string_view{}
               : std::string_view(found->second.bytes).substr(found->second.taken);
}

void AprsIsReplay::sent(AprsIsClientId id, std::size_t count) {
    const auto found = waiting_.find(id);
    if (found == waiting_.end() || count == 0) {
        return;
    }
    Waiting& waiting = found->second;
    waiting.taken += std::min(count, waiting.size());
    waiting.progressAt = clock_.seconds();
    if (waiting.taken >= waiting.bytes.size() / 2) {
        waiting.bytes.erase(0, waiting.taken);
        waiting.taken = 0;
    }
}

bool AprsIsReplay::anyLoggedIn() const {
    return std::any_of(waiting_.begin(), waiting_.end(), [this](const auto& client) {
        return server_.login(client.first).has_value();
    });
}

void AprsIsReplay::syncPlayClock() {
    const double now = clock_.seconds();
    if (running_) {
        played_ += now - syncedAt_;
    }
    syncedAt_ = now;
    running_ = anyLoggedIn();
}

double AprsIsReplay::playSeconds() const {
    return played_ + (running_ ? clock_.seconds() - syncedAt_ : 0);
}

bool AprsIsReplay::fastPlayMayGoOn() const {
    return std::any_of(waiting_.begin(), waiting_.end(), [](const auto& client) {
        return client.second.size() < kReplayFastBacklog;
    });
}

// The traffic file writes any byte as <0xNN>; APRS-IS carries the bytes themselves.
void AprsIsReplay::play() {
    if (!running_) {
        return;
    }
    const double now = playSeconds();
    std::string line;
    for (std::size_t heard = 0; heard < kReplayBatch; ++heard) {
        const auto due = player_.nextDue();
        if (!due || *due > now || (player_.fast() && !fastPlayMayGoOn())) {
            break;
        }
        line.clear();
        appendWithHexEscapes(player_.next().tnc2, line);
        if (line.find_first_of("\r\n") == std::string::npos) {
            server_.hear(line);
        }
        player_.advance();
    }
}

void AprsIsReplay::collect() {
    for (auto& [id, waiting] : waiting_) {
        std::string output = server_.takeOutput(id);
        if (output.empty()) {
            continue;
        }
        if (waiting.size() == 0) {
            waiting.progressAt = clock_.seconds();
        }
        waiting.bytes += output;
    }
}

std::vector<ReplayDrop> AprsIsReplay::tick() {
    syncPlayClock();
    play();
    commentIn_ = server_.tick(clock_.seconds());
    collect();
    const double now = clock_.seconds();
    std::vector<ReplayDrop> dropped;
    for (const auto& [id, waiting] : waiting_) {
        if (waiting.size() > kReplayMaxBacklog ||
            (waiting.size() > 0 && now - waiting.progressAt >= kReplayStallSeconds)) {
            dropped.push_back({id, "dropped: it does not read what it is sent"});
        }
    }
    for (const ReplayDrop& drop : dropped) {
        disconnect(drop.id);
    }
    return dropped;
}

std::optional<double> AprsIsReplay::idleSeconds() const {
    std::optional<double> idle = commentIn_;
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
    for (const auto& [id, waiting] : waiting_) {
        if (waiting.size() > 0) {
            upTo(waiting.progressAt + kReplayStallSeconds - now);
        }
    }
    return idle;
}

} // namespace velmora
