// Keeps the program connected to its engine: connects, asks for the engine's version, and after
// a loss or a failed attempt tries again with a growing pause, until told to stop.
#pragma once

#include <chrono>
#include <functional>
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
};

enum class LinkState {
    Off,             // not started, or stopped
    Connecting,      // an attempt is under way
    AwaitingVersion, // connected; the engine has not answered the version request yet
    Connected,       // the engine answered
    WaitingToRetry,  // after a loss or a failed attempt
};

enum class LinkNotice { Lost, Failed };

struct LinkStatus {
    LinkState state = LinkState::Off;
    int retrySeconds = 0; // while WaitingToRetry
    std::string version;  // the engine's answer, once Connected
};

class LinkSupervisor {
public:
    // An engine that accepts a connection must answer the version request within this; an
    // attempt that has not connected by then fails too.
    static constexpr std::chrono::seconds kAnswerTimeout{10};

    // The pause before the next attempt after `failures` failures in a row (1, 2, 4, 8, 15,
    // then 30 seconds).
    static std::chrono::seconds retryDelay(int failures);

    struct Listener {
        std::function<void(const LinkStatus&)> statusChanged;
        // Once per outage: Lost when it began with a lost connection, Failed with a failed
        // attempt.
        std::function<void(LinkNotice)> notice;
    };

    LinkSupervisor(LinkDriver& driver, Listener listener);

    void start(); // a new engine (start-up, Setup): a fresh outage, no pause
    void stop();  // Setup or the program ending: quiet, no retry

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

    LinkDriver& driver_;
    Listener listener_;
    LinkStatus status_;
    int failures_ = 0;
    bool noticeShown_ = false;
};

// The status-line text of a state, for an engine called `engine` ("AGW System") at `address`
// ("127.0.0.1:8000"): "Connected to AGW System at 127.0.0.1:8000", "AGW System lost; retrying
// in 4 s", ...
std::string linkStatusLine(const LinkStatus& status, const std::string& engine,
                           const std::string& address);

// The short text of the status bar's connection indicator: "AGW 127.0.0.1:8000: connected,
// version 1.6".
std::string linkIndicator(const LinkStatus& status, const std::string& kind,
                          const std::string& address);

// The engine's answer to "R": major and minor version, 32-bit little-endian each, as "1.6".
// Empty when the data is shorter.
std::string agwVersionText(const std::string& data);

} // namespace velmora
