// The connection's states, the back-off between attempts, and the texts that tell them.
#include "core/link/link_supervisor.h"

#include <array>

namespace velmora {

std::chrono::seconds LinkSupervisor::retryDelay(int failures) {
    static constexpr std::array<int, 6> kDelays = {1, 2, 4, 8, 15, 30};
    // Failure counts below 1 count as 1; e.g. 3 failures give index 2 and 4 s, and 9 failures
    // clamp to the last entry, 30 s.
    const auto index = static_cast<std::size_t>(failures < 1 ? 0 : failures - 1);
    return std::chrono::seconds(kDelays[index < kDelays.size() ? index : kDelays.size() - 1]);
}

LinkSupervisor::LinkSupervisor(LinkDriver& driver, Listener listener)
    : driver_(driver), listener_(std::move(listener)) {}

void LinkSupervisor::start() {
    // stop() first drops any old connection and timer; it reports Off only when the state was
    // something else.
    stop();
    failures_ = 0;
    inOutage_ = false;
    noticeDue_ = false;
    // Forgetting the last notice time lets the new engine's first notice come at once.
    lastNoticeAt_.reset();
    status_.connectedBefore = false;
    reconnectedAt_.clear();
    attempt();
}

void LinkSupervisor::stop() {
    driver_.stopTimer();
    driver_.closeConnection();
    if (status_.state != LinkState::Off) {
        status_.version.clear();
        setState(LinkState::Off);
    }
}

void LinkSupervisor::attempt() {
    setState(LinkState::Connecting);
    // A connection that cannot even be opened fails at once and goes into the normal back-off.
    if (!driver_.openConnection()) {
        failed(LinkNotice::Failed);
        return;
    }
    // The same timer bounds the connecting phase: if it fires while still Connecting, timerFired()
    // counts that as a failure.
    driver_.startTimer(kAnswerTimeout);
}

void LinkSupervisor::connected() {
    // Ignores late events from an attempt that was already given up or stopped.
    if (status_.state != LinkState::Connecting) {
        return;
    }
    driver_.stopTimer();
    if (!driver_.sendConnectRequests()) {
        // An engine without a version request (sendConnectRequests() false) is connected as soon
        // as it takes the connection, with an empty version.
        becomeConnected({});
        return;
    }
    setState(LinkState::AwaitingVersion);
    driver_.startTimer(kAnswerTimeout);
}

void LinkSupervisor::connectionLost() {
    // After failed() or stop() the state is WaitingToRetry or Off, so a second loss event for the
    // same drop does nothing.
    switch (status_.state) {
    case LinkState::Connected:
        failed(LinkNotice::Lost);
        break;
    case LinkState::Connecting:
    case LinkState::AwaitingVersion:
        failed(LinkNotice::Failed);
        break;
    case LinkState::Off:
    case LinkState::WaitingToRetry:
        break; // the second event of one loss, or one after stop()
    }
}

void LinkSupervisor::versionAnswered(const std::string& version) {
    if (status_.state == LinkState::AwaitingVersion) {
        becomeConnected(version);
    }
}

void LinkSupervisor::becomeConnected(const std::string& version) {
    driver_.stopTimer();
    // Kept for failed(): whether the connection lasted kStableSpan decides whether the back-off
    // starts again from 1 s. failures_ is not reset here.
    connectedAt_ = driver_.steadyNow();
    inOutage_ = false;
    noticeDue_ = false; // back before its notice was due: the count of reconnections tells it
    // The first connection since start() is not counted; every later one is.
    if (status_.connectedBefore) {
        reconnectedAt_.push_back(driver_.steadyNow());
    }
    status_.connectedBefore = true;
    status_.version = version;
    setState(LinkState::Connected);
    expireReconnectionsLater();
}

// While connected the timer is free: it takes the oldest reconnection out of the count when that
// leaves the span, so that the indicator does not go on telling of a flapping long over.
void LinkSupervisor::expireReconnectionsLater() {
    if (!reconnectedAt_.empty()) {
        // Fires when the oldest reconnection leaves the span; e.g. one at 100 s with a 300 s span,
        // read at 130 s, gives a 270 s timer.
        driver_.startTimer(reconnectedAt_.front() + kReconnectSpan - driver_.steadyNow());
    }
}

void LinkSupervisor::countReconnections() {
    const std::chrono::milliseconds now = driver_.steadyNow();
    // Drops every reconnection that is kReconnectSpan old or older; setState() runs this, so each
    // status report carries a fresh count.
    while (!reconnectedAt_.empty() && now - reconnectedAt_.front() >= kReconnectSpan) {
        reconnectedAt_.pop_front();
    }
    status_.reconnections = static_cast<int>(reconnectedAt_.size());
}

void LinkSupervisor::timerFired() {
    switch (status_.state) {
    case LinkState::Connecting:
        failed(LinkNotice::Failed); // no connection in time
        break;
    case LinkState::AwaitingVersion:
        failed(LinkNotice::NoAnswer);
        break;
    case LinkState::WaitingToRetry:
        attempt();
        break;
    case LinkState::Connected:
        // setState() always reports, even when the state stays the same, and its recount is what
        // drops the expired reconnection; the timer is then set again for the next oldest one.
        setState(LinkState::Connected); // a reconnection left the count
        expireReconnectionsLater();
        break;
    case LinkState::Off:
        break;
    }
}

void LinkSupervisor::failed(LinkNotice notice) {
    // Connected for 90 s and then lost: failures_ goes back to 0, then to 1, and the pause is 1 s.
    // Connected for only 20 s after 3 failures: it becomes 4 and the pause is 8 s.
    if (status_.state == LinkState::Connected &&
        driver_.steadyNow() - connectedAt_ >= kStableSpan) {
        failures_ = 0;
    }
    driver_.stopTimer();
    driver_.closeConnection();
    ++failures_;
    const std::chrono::seconds delay = retryDelay(failures_);
    status_.retrySeconds = static_cast<int>(delay.count());
    status_.version.clear();
    // Only the outage's first failure sets the notice kind; the retries that follow leave it alone
    // until becomeConnected() ends the outage.
    if (!inOutage_) {
        inOutage_ = true;
        noticeDue_ = true;
        outageNotice_ = notice;
    }
    setState(LinkState::WaitingToRetry);
    driver_.startTimer(delay);
    // Called after setState(), so the listener already sees WaitingToRetry when the notice comes.
    noticeWhenDue();
}

// Every failure of an outage comes here, its retries too: a notice held back by the pause comes
// at the first of them after it.
void LinkSupervisor::noticeWhenDue() {
    if (!noticeDue_) {
        return;
    }
    const std::chrono::milliseconds now = driver_.steadyNow();
    // Still inside the pause: noticeDue_ stays true, so the next failed retry tries again.
    if (lastNoticeAt_ && now - *lastNoticeAt_ < kNoticePause) {
        return;
    }
    noticeDue_ = false;
    lastNoticeAt_ = now;
    if (listener_.notice) {
        listener_.notice(outageNotice_);
    }
}

void LinkSupervisor::setState(LinkState state) {
    status_.state = state;
    countReconnections();
    if (listener_.statusChanged) {
        listener_.statusChanged(status_);
    }
}

std::string linkStatusLine(const LinkStatus& status, const std::string& engine,
                           const std::string& address) {
    switch (status.state) {
    case LinkState::Off:
        return engine + " not connected";
    case LinkState::Connecting:
    case LinkState::AwaitingVersion:
        return "Connecting to " + engine + " at " + address;
    case LinkState::Connected:
        return "Connected to " + engine + " at " + address;
    case LinkState::WaitingToRetry:
        // WaitingToRetry falls through to the text below, and connectedBefore picks between "could
        // not reach" and "lost".
        break;
    }
    const std::string retrying = "; retrying in " + std::to_string(status.retrySeconds) + " s";
    if (!status.connectedBefore) {
        return "Could not reach " + engine + " at " + address + retrying;
    }
    return engine + " lost" + retrying;
}

std::string linkIndicator(const LinkStatus& status, const std::string& kind,
                          const std::string& address) {
    std::string text = kind + " " + address + ": ";
    switch (status.state) {
    case LinkState::Off:
        // Off returns early, so no note about reconnections is added.
        return text + "off";
    case LinkState::Connecting:
    case LinkState::AwaitingVersion:
        text += "connecting";
        break;
    case LinkState::Connected:
        text += "connected" + (status.version.empty() ? "" : ", version " + status.version);
        break;
    case LinkState::WaitingToRetry:
        text += "retrying in " + std::to_string(status.retrySeconds) + " s";
        break;
    }
    return text + reconnectionsNote(status);
}

std::string reconnectionsNote(const LinkStatus& status) {
    if (status.reconnections == 0) {
        return {};
    }
    // kReconnectSpan is in minutes, so count() gives the number shown before "min", e.g. "5".
    const auto span = std::to_string(LinkSupervisor::kReconnectSpan.count());
    return "; reconnected " +
           (status.reconnections == 1 ? std::string("once")
                                      : std::to_string(status.reconnections) + " times") +
           " in " + span + " min";
}

} // namespace velmora
