// Keeps the program connected to its engine: connects, asks for the engine's version, and after
// a loss or a failed attempt tries again with a growing pause, until told to stop.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace velmora {

// What the supervisor needs from the socket and the timer around it.
class LinkDriver {
public:
    virtual ~LinkDriver() = default;
    // Starts connecting to the engine; false when it cannot even start (an unusable address).
    virtual bool openConnection() = 0;
    // Drops the connection or the attempt; no event comes back for it.
    virtual void closeConnection() = 0;
    // The requests after connecting. True when the engine answers them with its version, which
    // the supervisor then waits for; false for an engine that has no such request (KISS), which
    // is connected as soon as it takes the connection.
    virtual bool sendConnectRequests() = 0;
    // One timer: starting it replaces a running one.
    virtual void startTimer(std::chrono::milliseconds delay) = 0;
    virtual void stopTimer() = 0;
    // A steady clock (the time since any fixed moment), for the pause between notices and the
    // count of reconnections.
    virtual std::chrono::milliseconds steadyNow() const = 0;
};

enum class LinkState {
    Off,             // not started, or stopped
    Connecting,      // an attempt is under way
    AwaitingVersion, // connected; the engine has not answered the version request yet
    Connected,       // the engine answered
    WaitingToRetry,  // after a loss or a failed attempt
};

enum class LinkNotice {
    Lost,     // a connection that was up went down
    Failed,   // an attempt that did not connect, or was closed before the answer
    NoAnswer, // connected, but the version request (the login) went unanswered
};

struct LinkStatus {
    LinkState state = LinkState::Off;
    int retrySeconds = 0; // while WaitingToRetry
    std::string version;  // what the peer told of itself once Connected (a server name), or nothing
    int reconnections = 0; // how often the connection came back within the last kReconnectSpan
    bool connectedBefore = false; // since start(): a connection now is a reconnection
};

class LinkSupervisor {
public:
    // An engine that accepts a connection must answer the version request within this; an
    // attempt that has not connected by then fails too.
    static constexpr std::chrono::seconds kAnswerTimeout{10};

    // An engine that keeps dropping the connection must not bury the user in boxes: a notice
    // comes at most once in this long, and the reconnections within it are counted instead.
    static constexpr std::chrono::minutes kNoticePause{5};
    static constexpr std::chrono::minutes kReconnectSpan{5};

    // A login or version answer alone does not end the growing pauses: a peer that takes the
    // connection and drops it at once would be hit every second. Only a connection that stayed
    // up this long starts them again from the shortest.
    static constexpr std::chrono::seconds kStableSpan{60};

    // The pause before the next attempt after `failures` failures in a row (1, 2, 4, 8, 15,
    // then 30 seconds).
    static std::chrono::seconds retryDelay(int failures);

    struct Listener {
        // Every change of the state, and of the count of reconnections.
        std::function<void(const LinkStatus&)> statusChanged;
        // Once per outage, Lost when it began with a lost connection, Failed with a failed
        // attempt; but never within kNoticePause of the one before. An outage that begins
        // sooner has its notice at its first retry after that pause, and none when the
        // connection is back before then.
        std::function<void(LinkNotice)> notice;
    };

    LinkSupervisor(LinkDriver& driver, Listener listener);

    // A new engine (start-up, Setup): a fresh outage, no pause, its notice not held back by
    // the old engine's, and no reconnections counted yet.
    void start();
    void stop(); // Setup or the program ending: quiet, no retry

    // Socket and timer events.
    void connected();
    void connectionLost(); // closed by the engine, a socket error or a failed attempt
    void versionAnswered(const std::string& version);
    void timerFired();

    const LinkStatus& status() const { return status_; }

private:
    void attempt();
    void failed(LinkNotice notice);
    void setState(LinkState state);
    void becomeConnected(const std::string& version);
    void noticeWhenDue();
    void countReconnections();
    void expireReconnectionsLater();

    LinkDriver& driver_;
    Listener listener_;
    LinkStatus status_;
    int failures_ = 0;
    std::chrono::milliseconds connectedAt_{0};
    bool inOutage_ = false;
    bool noticeDue_ = false; // the outage's notice has not been given yet
    LinkNotice outageNotice_ = LinkNotice::Failed;
    std::optional<std::chrono::milliseconds> lastNoticeAt_;
    std::deque<std::chrono::milliseconds> reconnectedAt_;
};

// The status-line text of a state, for an engine called `engine` ("AGW System") at `address`
// ("127.0.0.1:8000"): "Connected to AGW System at 127.0.0.1:8000", "AGW System lost; retrying
// in 4 s", or "Could not reach AGW System at 127.0.0.1:8000; retrying in 4 s" when it has not
// been connected since it started, ...
std::string linkStatusLine(const LinkStatus& status, const std::string& engine,
                           const std::string& address);

// The short text of the status bar's connection indicator: "AGW 127.0.0.1:8000: connected"
// (", version V" when the engine told one), followed by "; reconnected 12 times in 5 min" while
// there were reconnections.
std::string linkIndicator(const LinkStatus& status, const std::string& kind,
                          const std::string& address);

// "; reconnected 12 times in 5 min" while there were reconnections, else nothing.
std::string reconnectionsNote(const LinkStatus& status);

} // namespace velmora
