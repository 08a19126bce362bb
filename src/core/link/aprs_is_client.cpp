// The APRS-IS client's protocol and its watch over a silent server.
#include "core/link/aprs_is_client.h"

#include "core/app/ascii_text.h"

namespace velmora {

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

void AprsIsClient::start(const AprsIsServerAddress& server, std::string loginLine) {
    server_ = server;
    loginLine_ = std::move(loginLine);
    supervisor_.start();
}

void AprsIsClient::stop() {
    supervisor_.stop();
}

bool AprsIsClient::openConnection() {
    closeConnection();
    return transport_.open(server_);
}

void AprsIsClient::closeConnection() {
    transport_.close();
    transport_.stopSilenceTimer();
    reader_.clear();
    verified_ = false;
    serverName_.clear();
}

bool AprsIsClient::sendConnectRequests() {
    transport_.write(loginLine_);
    return true; // the login's answer is what the supervisor waits for
}

void AprsIsClient::connected() {
    lastHeard_ = transport_.steadyNow();
    transport_.startSilenceTimer(kSilenceLimit);
    supervisor_.connected();
}

void AprsIsClient::connectionLost() {
    supervisor_.connectionLost();
}

bool AprsIsClient::isUp() const {
    const LinkState state = supervisor_.status().state;
    return state == LinkState::AwaitingVersion || state == LinkState::Connected;
}

void AprsIsClient::received(std::string_view bytes) {
    if (!isUp()) {
        return;
    }
    lastHeard_ = transport_.steadyNow();
    reader_.append(bytes);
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
    if (line.kind == AprsIsLineKind::Packet) {
        if (!line.cut && listener_.packet) {
            listener_.packet(line.text);
        }
        return;
    }
    if (const auto answer = parseLogresp(line.text)) {
        verified_ = answer->verified;
        serverName_ = answer->server;
        supervisor_.versionAnswered(serverName_);
    }
}

// The timer is not restarted for every line: when it fires it looks back at the last one.
void AprsIsClient::silenceTimerFired() {
    if (!isUp()) {
        return;
    }
    const std::chrono::milliseconds silent = transport_.steadyNow() - lastHeard_;
    if (silent >= kSilenceLimit) {
        supervisor_.connectionLost();
        return;
    }
    transport_.startSilenceTimer(kSilenceLimit - silent);
}

bool AprsIsClient::verified() const {
    return verified_ && supervisor_.status().state == LinkState::Connected;
}

bool AprsIsClient::send(const std::string& packetLine) {
    return verified() && transport_.write(packetLine + "\r\n");
}

std::optional<std::string> aprsIsOwnPacket(std::string_view callsign, std::string_view destination,
                                           std::string_view info) {
    if (info.find_first_of("\r\n") != std::string_view::npos) {
        return std::nullopt;
    }
    std::string line(trimBlanks(callsign));
    makeUpperAscii(line);
    line += '>';
    line += destination;
    line += ",TCPIP*:";
    line += info;
    return line;
}

std::string aprsIsIndicator(const LinkStatus& status, const std::string& address, bool verified,
                            const std::string& server) {
    if (status.state != LinkState::Connected) {
        return linkIndicator(status, "APRS-IS", address);
    }
    std::string text = "APRS-IS " + address + ": connected, ";
    text += verified ? "verified" : "unverified";
    if (!server.empty()) {
        text += " (server " + server + ")";
    }
    return text + reconnectionsNote(status);
}

} // namespace velmora
