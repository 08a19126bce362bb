// The APRS-IS connection without its socket: the login, the lines that come back, the silence
// that tells a dead connection, and the supervisor's retries.
#pragma once

#include "core/link/aprs_is_lines.h"
#include "core/link/aprs_is_login.h"
#include "core/link/link_supervisor.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// What the client needs from the socket and the two timers around it.
class AprsIsTransport {
public:
    virtual ~AprsIsTransport() = default;
    // Starts connecting; false when it cannot even start.
    virtual bool open(const AprsIsServerAddress& server) = 0;
    // Drops the connection or the attempt; no event comes back for it.
    virtual void close() = 0;
    virtual bool write(const std::string& bytes) = 0;
    // The supervisor's timer and the silence timer; starting one replaces it when it runs.
    virtual void startTimer(std::chrono::milliseconds delay) = 0;
    virtual void stopTimer() = 0;
    virtual void startSilenceTimer(std::chrono::milliseconds delay) = 0;
    virtual void stopSilenceTimer() = 0;
    virtual std::chrono::milliseconds steadyNow() const = 0;
};

// The server's answer to the current login: what it means for us, whom it named, and the server.
struct AprsIsLoginState {
    AprsIsLoginOutcome outcome = AprsIsLoginOutcome::Unanswered;
    std::string answeredFor;
    std::string server;
};

class AprsIsClient : private LinkDriver {
public:
    // Servers send a comment about every 20 s: this long without any line, the connection is
    // dead even if the socket does not know it.
    static constexpr std::chrono::seconds kSilenceLimit{60};

    struct Listener {
        std::function<void(const std::string&)> packet; // each packet line, in order
        std::function<void(const LinkStatus&)> statusChanged;
        std::function<void(LinkNotice)> notice; // as LinkSupervisor gives them
    };

    AprsIsClient(AprsIsTransport& transport, Listener listener);

    // Connects to `server` and logs in with `loginLine` (aprsIsLoginLine), again after every
    // loss, until stop(). The connection counts as up once the server answers the login.
    void start(const AprsIsServerAddress& server, std::string loginLine);
    void stop();

    // Socket and timer events.
    void connected();
    void connectionLost();
    void received(std::string_view bytes);
    void timerFired() { supervisor_.timerFired(); }
    void silenceTimerFired();

    const LinkStatus& status() const { return supervisor_.status(); }
    // Logged in with our passcode, which the server accepted for our callsign: only then may
    // the client send.
    bool verified() const;
    const AprsIsLoginState& login() const { return login_; }
    const std::string& loginCallsign() const { return identity_.callsign; }
    // Sends one packet line (CR LF added); false unless verified.
    bool send(const std::string& packetLine);

private:
    bool openConnection() override;
    void closeConnection() override;
    bool sendConnectRequests() override;
    void startTimer(std::chrono::milliseconds delay) override { transport_.startTimer(delay); }
    void stopTimer() override { transport_.stopTimer(); }
    std::chrono::milliseconds steadyNow() const override { return transport_.steadyNow(); }
    void handle(const AprsIsLine& line);
    bool isUp() const;

    AprsIsTransport& transport_;
    Listener listener_;
    LinkSupervisor supervisor_;
    AprsIsLineReader reader_;
    AprsIsServerAddress server_;
    std::string loginLine_;
    AprsIsLoginIdentity identity_;
    AprsIsLoginState login_;
    std::chrono::milliseconds lastHeard_{0};
};

// A packet of the own station as a verified client sends it: "CALL>DEST,TCPIP*:info". Nothing
// when the info field holds a line end, which would end the line early.
[[nodiscard]] std::optional<std::string>
aprsIsOwnPacket(std::string_view callsign, std::string_view destination, std::string_view info);

// The status bar's indicator: "APRS-IS host:port: connected, verified (server NAME)", or what
// the login allows when it is not verified; "logging in" while the server has the connection
// and not yet answered; as linkIndicator says the other states.
std::string aprsIsIndicator(const LinkStatus& status, const std::string& address,
                            const AprsIsLoginState& login);

// The status line's note on the server's answer to the login: "APRS-IS: logged in unverified
// (passcode not accepted): receiving only", ...
std::string aprsIsLoginNote(const AprsIsLoginState& login, const std::string& callsign);

} // namespace velmora
