// velmora-replay: an AGW packet engine without a radio, playing a traffic file to its clients.
// The protocol is ReplayEngine's (core/replay); here are only the sockets and the clock.
#include "core/app/clock.h"
#include "core/replay/replay_engine.h"
#include "core/replay/traffic_file.h"
#include "core/replay/traffic_player.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kProgramName = "velmora-replay";
// Fast play waits while a client has this much unsent; a client this far behind in timed play
// is dropped.
constexpr std::size_t kFastBacklog = 64 * 1024;
constexpr std::size_t kMaxBacklog = 8 * 1024 * 1024;
constexpr std::size_t kFastBatch = 64;

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

using SteadyClock = std::chrono::steady_clock;

struct Connection {
    int fd = -1;
    std::string unsent;
};

class Server {
public:
    Server(const velmora::ReplayOptions& options, velmora::TrafficPlayer player)
        : options_(options), player_(std::move(player)), engine_(clock_) {}

    bool listenOn();
    int run();

private:
    void accept();
    void readFrom(velmora::ReplayClientId id);
    void writeTo(velmora::ReplayClientId id);
    void drop(velmora::ReplayClientId id, const std::string& why);
    void play();
    int pollTimeoutMs() const;
    bool backlogged(std::size_t limit) const;
    void say(const std::string& text) const {
        if (!options_.quiet) {
            std::cout << kProgramName << ": " << text << std::endl;
        }
    }

    const velmora::ReplayOptions& options_;
    velmora::TrafficPlayer player_;
    velmora::SystemClock clock_;
    velmora::ReplayEngine engine_;
    int listener_ = -1;
    std::map<velmora::ReplayClientId, Connection> connections_;
    std::optional<SteadyClock::time_point> started_;
};

bool Server::listenOn() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(options_.port));
    if (inet_pton(AF_INET, options_.address.c_str(), &address.sin_addr) != 1) {
        std::cerr << kProgramName << ": not an IPv4 address: " << options_.address << '\n';
        return false;
    }
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (listener_ < 0 || setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0) {
        std::cerr << kProgramName << ": cannot listen on " << options_.address << ':'
                  << options_.port << ": " << std::strerror(errno) << '\n';
        return false;
    }
    say("listening on " + options_.address + ":" + std::to_string(options_.port));
    return true;
}

int Server::run() {
    while (!stopRequested) {
        std::vector<pollfd> fds{{listener_, POLLIN, 0}};
        std::vector<velmora::ReplayClientId> ids;
        for (auto& [id, connection] : connections_) {
            connection.unsent += engine_.takeOutput(id);
            fds.push_back({connection.fd,
                           static_cast<short>(POLLIN | (connection.unsent.empty() ? 0 : POLLOUT)),
                           0});
            ids.push_back(id);
        }
        if (poll(fds.data(), fds.size(), pollTimeoutMs()) < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::cerr << kProgramName << ": poll: " << std::strerror(errno) << '\n';
            return 1;
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) {
                readFrom(ids[i]);
            }
            if (connections_.count(ids[i]) && (fds[i + 1].revents & POLLOUT)) {
                writeTo(ids[i]);
            }
        }
        if (fds[0].revents & POLLIN) {
            accept();
        }
        play();
    }
    say("stopped");
    return 0;
}

void Server::accept() {
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
        return;
    }
    const auto id = engine_.connect();
    if (!id) {
        say("refused a client: " + std::to_string(velmora::kReplayMaxClients) + " are connected");
        close(fd);
        return;
    }
    connections_[*id] = Connection{fd, {}};
    say("client " + std::to_string(*id) + " connected");
}

void Server::readFrom(velmora::ReplayClientId id) {
    char buffer[4096];
    const ssize_t got = recv(connections_.at(id).fd, buffer, sizeof buffer, 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
        return;
    }
    if (got <= 0) {
        drop(id, "disconnected");
        return;
    }
    if (!engine_.receive(id, std::string_view(buffer, static_cast<std::size_t>(got)))) {
        drop(id, "dropped: it sent a frame longer than allowed");
    }
}

void Server::writeTo(velmora::ReplayClientId id) {
    Connection& connection = connections_.at(id);
    const ssize_t sent =
        send(connection.fd, connection.unsent.data(), connection.unsent.size(), MSG_NOSIGNAL);
    if (sent < 0 && (errno == EAGAIN || errno == EINTR)) {
        return;
    }
    if (sent < 0) {
        drop(id, "disconnected");
        return;
    }
    connection.unsent.erase(0, static_cast<std::size_t>(sent));
}

void Server::drop(velmora::ReplayClientId id, const std::string& why) {
    close(connections_.at(id).fd);
    connections_.erase(id);
    engine_.disconnect(id);
    say("client " + std::to_string(id) + " " + why);
}

bool Server::backlogged(std::size_t limit) const {
    for (const auto& [id, connection] : connections_) {
        if (connection.unsent.size() + engine_.pendingOutput(id) > limit) {
            return true;
        }
    }
    return false;
}

void Server::play() {
    if (!started_ && engine_.anyMonitoring()) {
        started_ = SteadyClock::now();
    }
    if (!started_) {
        return;
    }
    const double elapsed = std::chrono::duration<double>(SteadyClock::now() - *started_).count();
    const bool fast = options_.speed <= 0;
    std::size_t played = 0;
    while (const auto due = player_.nextDue()) {
        if (*due > elapsed || (fast && (played == kFastBatch || backlogged(kFastBacklog)))) {
            break;
        }
        engine_.hear(player_.next().tnc2);
        player_.advance();
        ++played;
    }
    std::vector<velmora::ReplayClientId> behind;
    for (const auto& [id, connection] : connections_) {
        if (connection.unsent.size() + engine_.pendingOutput(id) > kMaxBacklog) {
            behind.push_back(id);
        }
    }
    for (const auto id : behind) {
        drop(id, "dropped: it does not read what it is sent");
    }
}

int Server::pollTimeoutMs() const {
    const auto due = player_.nextDue();
    if (!started_ || !due) {
        return 1000;
    }
    if (options_.speed <= 0) {
        return backlogged(kFastBacklog) ? 50 : 0;
    }
    const double elapsed = std::chrono::duration<double>(SteadyClock::now() - *started_).count();
    const double wait = (*due - elapsed) * 1000.0;
    return wait <= 0 ? 0 : static_cast<int>(std::min(wait, 1000.0)) + 1;
}

std::optional<velmora::TrafficFile> readTraffic(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << kProgramName << ": cannot open " << path << '\n';
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    velmora::TrafficFile file = velmora::readTrafficFile(text.str());
    for (const auto& problem : file.problems) {
        std::cerr << path << ':' << problem.line << ": skipped: " << problem.reason << '\n';
    }
    return file;
}

} // namespace

int main(int argc, char** argv) {
    const velmora::ReplayOptions options =
        velmora::parseReplayOptions(std::vector<std::string>(argv + 1, argv + argc));
    switch (options.action) {
    case velmora::ReplayOptions::Action::Help:
        std::cout << velmora::replayUsage();
        return 0;
    case velmora::ReplayOptions::Action::Version:
        std::cout << kProgramName << ' ' << VELMORA_VERSION << '\n';
        return 0;
    case velmora::ReplayOptions::Action::Bad:
        std::cerr << kProgramName << ": " << options.error << "\nTry '" << kProgramName
                  << " --help'.\n";
        return 2;
    case velmora::ReplayOptions::Action::Run:
        break;
    }
    const auto traffic = readTraffic(options.file);
    if (!traffic) {
        return 1;
    }
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    std::signal(SIGPIPE, SIG_IGN);
    Server server(options, velmora::TrafficPlayer(traffic->entries, options.speed, options.loop));
    if (!options.quiet) {
        std::cout << kProgramName << ": " << traffic->entries.size() << " packets from "
                  << options.file << std::endl;
    }
    if (!server.listenOn()) {
        return 1;
    }
    return server.run();
}
