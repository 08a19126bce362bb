// velmora-replay: an AGW packet engine without a radio, playing a traffic file to its clients.
// The protocol, the play's pace and the dropping of clients are ReplayHost's (core/replay); here
// are only the sockets and the clocks.
#include "core/app/clock.h"
#include "core/replay/aprs_is_replay.h"
#include "core/replay/replay_host.h"
#include "core/replay/traffic_file.h"
#include "core/replay/traffic_player.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ctime>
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

// Prefixes every message the program prints, on either stream, and the --version line.
constexpr const char* kProgramName = "velmora-replay";
// The longest poll, so that a wait for a far packet of a slow play is cut in pieces.
constexpr double kLongestWaitSeconds = 3600;

// Written by the signal handler and read by the loop in Server::run. Being volatile sig_atomic_t
// is what lets a handler write it and the main code see the change.
volatile std::sig_atomic_t stopRequested = 0;

// Only sets the flag. When a signal lands during ppoll, the call returns EINTR and the loop's
// while test then sees the flag.
void requestStop(int) {
    stopRequested = 1;
}

// Seconds from std::chrono::steady_clock, which does not jump when the wall clock is set. It is
// the monotonic clock handed to the player's host.
class SteadyClock : public velmora::MonotonicClock {
public:
    double seconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

// How long ppoll may wait: none for nothing (until a socket or a signal wakes it), rounded up
// to the microsecond so that it never wakes before the time.
std::optional<timespec> waitFor(std::optional<double> seconds) {
    if (!seconds) {
        return std::nullopt;
    }
    // Example: 1.0000005 s gives about 1000000.5 microseconds, rounded up to 1000001, which is
    // tv_sec 1 and tv_nsec 1000. Anything above kLongestWaitSeconds is cut to 3600 s before
    // rounding.
    const double micros = std::ceil(std::min(*seconds, kLongestWaitSeconds) * 1e6);
    const auto whole = static_cast<long long>(micros);
    timespec wait{};
    wait.tv_sec = static_cast<std::time_t>(whole / 1000000);
    wait.tv_nsec = static_cast<long>(whole % 1000000) * 1000;
    return wait;
}

// The sockets around either host: the AGW engine (ReplayHost) or the APRS-IS server
// (AprsIsReplay).
template <typename Host> class Server {
public:
    // options_ and host_ are held by reference, so both must outlive the Server. main keeps them
    // as locals for the whole of serve.
    Server(const velmora::ReplayOptions& options, Host& host, unsigned port)
        : options_(options), host_(host), port_(port) {}

    // run polls listener_, so this has to succeed first, as serve makes sure.
    bool listenOn();
    int run();

private:
    void accept();
    void readFrom(velmora::ReplayClientId id);
    void writeTo(velmora::ReplayClientId id);
    void drop(velmora::ReplayClientId id, const std::string& why);
    void close(velmora::ReplayClientId id, const std::string& why);
    // Progress notes go to standard output and the quiet option silences them. Errors are written
    // to std::cerr directly and are printed either way.
    void say(const std::string& text) const {
        if (!options_.quiet) {
            std::cout << kProgramName << ": " << text << std::endl;
        }
    }

    const velmora::ReplayOptions& options_;
    Host& host_;
    unsigned port_;
    // -1 until listenOn opens the socket.
    int listener_ = -1;
    // Maps each id that host_.connect handed out to its socket. close erases the entry, which is
    // why run looks an id up again before writing to it.
    std::map<velmora::ReplayClientId, int> sockets_;
};

template <typename Host> bool Server<Host>::listenOn() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    // Only dotted IPv4 text is taken here; a host name makes inet_pton return 0 and listening is
    // refused.
    if (inet_pton(AF_INET, options_.address.c_str(), &address.sin_addr) != 1) {
        std::cerr << kProgramName << ": not an IPv4 address: " << options_.address << '\n';
        return false;
    }
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    // The || chain stops at the first call that fails, so errno still holds that call's reason
    // when it is printed. SO_REUSEADDR lets a restart bind the port while old connections linger.
    if (listener_ < 0 || setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0) {
        std::cerr << kProgramName << ": cannot listen on " << options_.address << ':' << port_
                  << ": " << std::strerror(errno) << '\n';
        return false;
    }
    // When the APRS-IS option is set, port_ is that port and the note says so.
    say("listening on " + options_.address + ":" + std::to_string(port_) +
        (options_.aprsIsPort ? " (APRS-IS)" : ""));
    return true;
}

template <typename Host> int Server<Host>::run() {
    // The stop signals are let in only inside ppoll, so that one cannot come between the check
    // of stopRequested and a wait with no end.
    sigset_t stopSignals;
    sigset_t whilePolling;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // The mask in force before blocking is kept in whilePolling and handed to ppoll, which swaps
    // it in only for the wait.
    sigprocmask(SIG_BLOCK, &stopSignals, &whilePolling);
    while (!stopRequested) {
        // tick runs first in each turn, so clients the host has dropped are closed before they
        // could enter the poll set. The host has already forgotten them, so close is used rather
        // than drop.
        for (const auto& dropped : host_.tick()) {
            close(dropped.id, dropped.reason);
        }
        // Slot 0 is the listener and slot i+1 belongs to ids[i]; the loop after ppoll relies on
        // that pairing.
        std::vector<pollfd> fds{{listener_, POLLIN, 0}};
        std::vector<velmora::ReplayClientId> ids;
        for (const auto& [id, fd] : sockets_) {
            fds.push_back(
                {fd, static_cast<short>(POLLIN | (host_.unsent(id).empty() ? 0 : POLLOUT)), 0});
            ids.push_back(id);
        }
        // The host's idleSeconds bounds the wait. If there is none, ppoll sleeps until a socket or
        // a signal wakes it.
        const auto wait = waitFor(host_.idleSeconds());
        if (ppoll(fds.data(), fds.size(), wait ? &*wait : nullptr, &whilePolling) < 0) {
            // EINTR is how a stop signal arrives. continue returns to the while test, which then
            // ends the loop.
            if (errno == EINTR) {
                continue;
            }
            std::cerr << kProgramName << ": poll: " << std::strerror(errno) << '\n';
            return 1;
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // POLLHUP and POLLERR also lead to recv, and its 0 or error result drops the client.
            if (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) {
                readFrom(ids[i]);
            }
            // readFrom may have closed and erased this client, so its socket is checked before
            // writing.
            if (sockets_.count(ids[i]) && (fds[i + 1].revents & POLLOUT)) {
                writeTo(ids[i]);
            }
        }
        // A client accepted here joins the poll set on the next turn.
        if (fds[0].revents & POLLIN) {
            accept();
        }
    }
    say("stopped");
    return 0;
}

template <typename Host> void Server<Host>::accept() {
    // The socket is nonblocking, so recv and send report EAGAIN instead of stalling the loop. A
    // failed accept4 is ignored and the listener stays polled.
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
        return;
    }
    const auto id = host_.connect();
    // connect gives no id once kReplayMaxClients are connected, and the new socket is then closed
    // at once.
    if (!id) {
        say("refused a client: " + std::to_string(velmora::kReplayMaxClients) + " are connected");
        ::close(fd);
        return;
    }
    sockets_[*id] = fd;
    say("client " + std::to_string(*id) + " connected");
}

template <typename Host> void Server<Host>::readFrom(velmora::ReplayClientId id) {
    char buffer[4096];
    // Takes one recv of up to 4096 bytes per wakeup; any remainder is read on a later turn.
    const ssize_t got = recv(sockets_.at(id), buffer, sizeof buffer, 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
        return;
    }
    // A result of 0 means the peer closed. Any error other than EAGAIN or EINTR counts the same
    // way, and both go through drop because the host still serves the client.
    if (got <= 0) {
        drop(id, "disconnected");
        return;
    }
    // A false from receive means the host no longer serves the client, hence close and not drop.
    if (!host_.receive(id, std::string_view(buffer, static_cast<std::size_t>(got)))) {
        close(id, "dropped: it sent a frame longer than allowed");
    }
}

template <typename Host> void Server<Host>::writeTo(velmora::ReplayClientId id) {
    const std::string_view unsent = host_.unsent(id);
    // Sends whatever the socket takes, and sent tells the host how much went, so a partial send
    // leaves the rest for the next POLLOUT. MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
    const ssize_t sent = send(sockets_.at(id), unsent.data(), unsent.size(), MSG_NOSIGNAL);
    if (sent < 0 && (errno == EAGAIN || errno == EINTR)) {
        return;
    }
    if (sent < 0) {
        drop(id, "disconnected");
        return;
    }
    host_.sent(id, static_cast<std::size_t>(sent));
}

// A client the host still serves.
template <typename Host>
void Server<Host>::drop(velmora::ReplayClientId id, const std::string& why) {
    // The host forgets the client first, then its socket is closed.
    host_.disconnect(id);
    close(id, why);
}

// A client the host no longer serves.
template <typename Host>
void Server<Host>::close(velmora::ReplayClientId id, const std::string& why) {
    ::close(sockets_.at(id));
    // The reason in the message comes from the caller or from the host's tick.
    sockets_.erase(id);
    say("client " + std::to_string(id) + " " + why);
}

template <typename Host> int serve(Server<Host>&& server) {
    // 1 when listening fails, else whatever run returns.
    return server.listenOn() ? server.run() : 1;
}

std::optional<velmora::TrafficFile> readTraffic(const std::string& path) {
    // Reads the whole file as bytes and gives its text to readTrafficFile. Lines it cannot use are
    // reported as path:line and skipped, and only a file that cannot be opened gives nothing.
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

// Exit codes: 0 for help, version or a run stopped by a signal; 2 for a bad command line; 1 for an
// unreadable file or a socket failure.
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
    // The handlers are set only after the file has been read. Ignoring SIGPIPE backs up
    // MSG_NOSIGNAL.
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    std::signal(SIGPIPE, SIG_IGN);
    if (!options.quiet) {
        std::cout << kProgramName << ": " << traffic->entries.size() << " packets from "
                  << options.file << std::endl;
    }
    // One player feeds whichever host is chosen. An APRS-IS port selects AprsIsReplay, which gets
    // only the steady clock; otherwise ReplayHost also gets the wall clock.
    velmora::TrafficPlayer player(traffic->entries, options.speed, options.loop);
    SteadyClock steadyClock;
    if (options.aprsIsPort) {
        velmora::AprsIsReplay host(steadyClock, std::move(player));
        return serve(Server(options, host, *options.aprsIsPort));
    }
    velmora::SystemClock wallClock;
    velmora::ReplayHost host(wallClock, steadyClock, std::move(player));
    return serve(Server(options, host, options.port));
}
