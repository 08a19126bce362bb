// Whether the desktop session's message bus answers at all.
#include "core/app/session_bus.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmora {

namespace {

constexpr std::string_view kUnix = "unix:";

// The value of `key=` among the comma-separated pairs of one address, or empty.
std::string_view valueOf(std::string_view pairs, std::string_view key) {
    // Walks the pairs one comma at a time. For "path=/run/x,guid=ab" and key "path" the result is
    // "/run/x". A pair such as "pathx=1", or "path" with no '=', does not match, because the byte
    // right after the key must be '='. "path=" matches and gives an empty value.
    while (!pairs.empty()) {
        const std::size_t comma = pairs.find(',');
        const std::string_view pair = pairs.substr(0, comma);
        if (pair.size() > key.size() && pair.starts_with(key) && pair[key.size()] == '=') {
            return pair.substr(key.size() + 1);
        }
        // Past the last pair, find gives npos and the rest becomes empty, which ends the loop.
        pairs = comma == std::string_view::npos ? std::string_view() : pairs.substr(comma + 1);
    }
    return {};
}

// Owns one non-blocking, close-on-exec Unix stream socket and closes it when destroyed. Copying is
// deleted so only one owner closes the descriptor. fd_ stays negative when socket() failed.
class Socket {
public:
    Socket() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Socket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Recomputes the time left on every pass, so an EINTR retry never stretches the wait past `until`.
// A deadline already passed becomes a zero timeout, which is one poll that does not block. POLLERR
// or POLLHUP without a requested event gives false.
bool waitFor(int fd, short events, std::chrono::steady_clock::time_point until) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        pollfd watched{fd, events, 0};
        const int ready =
            ::poll(&watched, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready > 0) {
            return (watched.revents & events) != 0;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

// A bus server answers an AUTH without a mechanism at once, with the mechanisms it takes.
bool socketAnswers(const std::string& name, std::chrono::steady_clock::time_point until) {
    Socket socket;
    sockaddr_un address{};
    // A name too long for sun_path is refused rather than cut short.
    if (socket.fd() < 0 || name.size() >= sizeof(address.sun_path)) {
        return false;
    }
    address.sun_family = AF_UNIX;
    name.copy(address.sun_path, name.size());
    // A filesystem path's length counts its terminating NUL, which the zeroed address supplies.
    // For "/run/user/1000/bus" that is the offset plus 19. An abstract name has no terminator:
    // every byte of it counts, so the length is exact.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() +
                                               (name.front() == '\0' ? 0 : 1));
    // A non-blocking connect usually reports EINPROGRESS. The socket then counts as connected once
    // it becomes writable before `until`; a connect that succeeds at once goes straight on.
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), length) != 0 &&
        (errno != EINPROGRESS || !waitFor(socket.fd(), POLLOUT, until))) {
        return false;
    }
    // A single NUL byte comes first, then AUTH with no mechanism. The literal starts with NUL, so
    // its size of 7 is given explicitly.
    constexpr std::string_view kAsk{"\0AUTH\r\n", 7};
    // MSG_NOSIGNAL turns a closed peer into a failed send instead of SIGPIPE. A partial send also
    // counts as no answer.
    if (::send(socket.fd(), kAsk.data(), kAsk.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(kAsk.size())) {
        return false;
    }
    char answer = 0;
    // Any single byte of reply counts as an answer; what it says is not checked.
    return waitFor(socket.fd(), POLLIN, until) && ::recv(socket.fd(), &answer, 1, 0) == 1;
}

} // namespace

// Each ';'-separated address is looked at once. When its path is missing or holds a NUL, its
// abstract name is tried instead.
std::vector<std::string> busSockets(std::string_view address) {
    std::vector<std::string> sockets;
    while (!address.empty()) {
        const std::size_t semicolon = address.find(';');
        const std::string_view one = address.substr(0, semicolon);
        if (one.starts_with(kUnix)) {
            const std::string_view pairs = one.substr(kUnix.size());
            const std::string_view path = valueOf(pairs, "path");
            if (!path.empty() && path.find('\0') == std::string_view::npos) {
                sockets.emplace_back(path);
            } else if (const std::string_view name = valueOf(pairs, "abstract"); !name.empty()) {
                sockets.push_back('\0' + std::string(name));
            }
        }
        address = semicolon == std::string_view::npos ? std::string_view()
                                                      : address.substr(semicolon + 1);
    }
    return sockets;
}

bool busAnswers(std::string_view address, std::chrono::milliseconds deadline) {
    const std::vector<std::string> sockets = busSockets(address);
    if (sockets.empty()) {
        return true;
    }
    // One deadline is shared by all the sockets, so the whole check takes at most `deadline`, not
    // that much per socket.
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (const std::string& name : sockets) {
        if (socketAnswers(name, until)) {
            return true;
        }
    }
    return false;
}

} // namespace velmora
