// The APRS-IS client's protocol and its watch over a silent server.
#include "core/link/aprs_is_client.h"

#include "core/app/ascii_text.h"

namespace velmora {

// The supervisor gets two lambdas that pass its status changes and notices on to the listener.
// Each lambda first checks that the listener set that callback, so a Listener with empty functions
// is accepted.
AprsIsClient::AprsIsClient(AprsIsTransport& transport, Listener listener)
    : transport_(transport), listener_(std::move(listener)),
      supervisor_(*this, {[this](const LinkStatus& status) {
                              if (listener_.statusChanged) {
                                  listener_.statusChanged(status);
                              }
                          },
                          [this](LinkNotice notice) {
                              if (listener_.notice) {
                                  listener_.notice(notice);
                              }
                          }}) {}

// The server, the login line and the identity read from it are stored before supervisor_.start(),
// because the supervisor drives the connection through openConnection and sendConnectRequests,
// which read them.
void AprsIsClient::start(const AprsIsServerAddress& server, std::string loginLine) {
    server_ = server;
    loginLine_ = std::move(loginLine);
    // The identity is derived from the very line that will be sent, so each logresp is judged
    // against the callsign and passcode this login actually carries.
    identity_ = aprsIsLoginIdentity(loginLine_);
    supervisor_.start();
}

void AprsIsClient::stop() {
    supervisor_.stop();
}

bool AprsIsClient::openConnection() {
    // Closing first drops any earlier socket, the silence timer, the buffered bytes and the login
    // result, so every attempt starts with an empty reader and an Unanswered login.
    closeConnection();
    return transport_.open(server_);
}

void AprsIsClient::closeConnection() {
    transport_.close();
    transport_.stopSilenceTimer();
    // Clearing the reader discards a half-received line and any cut-line state from the old
    // connection. Resetting login_ keeps verified() false until the new server answers.
    reader_.clear();
    login_ = {};
}

bool AprsIsClient::sendConnectRequests() {
    transport_.write(loginLine_);
    return true; // the login's answer is what the supervisor waits for
}

void AprsIsClient::connected() {
    // Stamping lastHeard_ and arming the full limit counts a fresh connection as just heard, so
    // the first silence check comes kSilenceLimit later.
    lastHeard_ = transport_.steadyNow();
    transport_.startSilenceTimer(kSilenceLimit);
    supervisor_.connected();
}

void AprsIsClient::connectionLost() {
    supervisor_.connectionLost();
}

bool AprsIsClient::isUp() const {
    const LinkState state = supervisor_.status().state;
    // Up includes AwaitingVersion, so the login answer, which arrives while the supervisor is
    // still waiting for it, is read and handled.
    return state == LinkState::AwaitingVersion || state == LinkState::Connected;
}

void AprsIsClient::received(std::string_view bytes) {
    // Bytes arriving after the link went down are ignored: they neither refresh lastHeard_ nor
    // reach the listener.
    if (!isUp()) {
        return;
    }
    // Any bytes, even a fragment without a line end, count as hearing from the server.
    lastHeard_ = transport_.steadyNow();
    reader_.append(bytes);
    // isUp() is checked again before each line because handling one may change the supervisor's
    // state, for example through versionAnswered or a listener callback. Lines left over stay in
    // the reader until closeConnection clears it.
    while (isUp()) {
        const auto line = reader_.next();
        if (!line) {
            break;
        }
        handle(*line);
    }
}

// A cut packet is not the packet that was sent: it is dropped rather than decoded wrong.
void AprsIsClient::handle(const AprsIsLine& line) {
    // Packet lines never feed the login logic. They go to the listener whole or not at all.
    if (line.kind == AprsIsLineKind::Packet) {
        if (!line.cut && listener_.packet) {
            listener_.packet(line.text);
        }
        return;
    }
    // Every comment line is offered to parseLogresp, and keepalives and banners yield nothing.
    // Each logresp, a repeated one included, overwrites login_ and calls versionAnswered again.
    if (const auto answer = parseLogresp(line.text)) {
        login_ = {judgeLogresp(identity_, *answer), answer->callsign, answer->server};
        supervisor_.versionAnswered(login_.server);
    }
}

// The timer is not restarted for every line: when it fires it looks back at the last one.
void AprsIsClient::silenceTimerFired() {
    // A silence event after the link went down does nothing and does not rearm the timer.
    if (!isUp()) {
        return;
    }
    const std::chrono::milliseconds silent = transport_.steadyNow() - lastHeard_;
    // Example: 45 s after the last bytes, silent is 45000 ms, below the 60 s limit, so the timer
    // is rearmed for 15 s and fires exactly one minute after the last data.
    if (silent >= kSilenceLimit) {
        supervisor_.connectionLost();
        return;
    }
    transport_.startSilenceTimer(kSilenceLimit - silent);
}

bool AprsIsClient::verified() const {
    // A Verified outcome alone is not enough: the supervisor must also report Connected.
    return login_.outcome == AprsIsLoginOutcome::Verified &&
           supervisor_.status().state == LinkState::Connected;
}

bool AprsIsClient::send(const std::string& packetLine) {
    // The && short-circuits, so nothing is written unless verified. Callers pass the bare line.
    return verified() && transport_.write(packetLine + "\r\n");
}

std::optional<std::string> aprsIsOwnPacket(std::string_view callsign, std::string_view destination,
                                           std::string_view info) {
    if (info.find_first_of("\r\n") != std::string_view::npos) {
        return std::nullopt;
    }
    // Only the callsign is trimmed and upper-cased. Example: (" ab1cd-9 ", "APRS", "!hi") gives
    // "AB1CD-9>APRS,TCPIP*:!hi".
    std::string line(trimBlanks(callsign));
    makeUpperAscii(line);
    line += '>';
    line += destination;
    line += ",TCPIP*:";
    line += info;
    return line;
}

namespace {

std::string loginWords(const AprsIsLoginState& login) {
    switch (login.outcome) {
    case AprsIsLoginOutcome::Verified:
        return "verified";
    case AprsIsLoginOutcome::NoPasscode:
        return "receiving only, no passcode";
    case AprsIsLoginOutcome::PasscodeRefused:
        return "unverified: passcode not accepted";
    case AprsIsLoginOutcome::OtherCallsign:
        // The server's answer named another callsign, and that callsign is shown.
        return "unverified: login answered for " + login.answeredFor;
    case AprsIsLoginOutcome::Unanswered:
        break;
    }
    // Unanswered, and any value the switch does not return for, read as not logged in.
    return "not logged in";
}

} // namespace

std::string aprsIsIndicator(const LinkStatus& status, const std::string& address,
                            const AprsIsLoginState& login) {
    const std::string name = "APRS-IS " + address + ": ";
    // AwaitingVersion is the span between sending the login and its answer, so it is shown with
    // this client's own wording rather than linkIndicator's.
    if (status.state == LinkState::AwaitingVersion) {
        return name + "logging in" + reconnectionsNote(status);
    }
    if (status.state != LinkState::Connected) {
        return linkIndicator(status, "APRS-IS", address);
    }
    std::string text = name + "connected, " + loginWords(login);
    // The server part is left out when the logresp named no server.
    if (!login.server.empty()) {
        text += " (server " + login.server + ")";
    }
    return text + reconnectionsNote(status);
}

std::string aprsIsLoginNote(const AprsIsLoginState& login, const std::string& callsign) {
    switch (login.outcome) {
    case AprsIsLoginOutcome::Verified:
        return "APRS-IS: logged in as " + callsign + ", verified";
    case AprsIsLoginOutcome::NoPasscode:
        return "APRS-IS: logged in without a passcode: receiving only";
    case AprsIsLoginOutcome::PasscodeRefused:
        return "APRS-IS: logged in unverified (passcode not accepted): receiving only";
    case AprsIsLoginOutcome::OtherCallsign:
        return "APRS-IS: the server answered the login of " + login.answeredFor + ", not " +
               callsign + ": receiving only";
    case AprsIsLoginOutcome::Unanswered:
        break;
    }
    // Unanswered gives an empty note.
    return {};
}

} // namespace velmora
