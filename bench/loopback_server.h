// A one-client TCP server on a free loopback port, on a thread of its own, for the benchmarks
// that feed the program: it waits for the client's first bytes (its login or requests), then
// hands the client to `serve` while whatever the client sends later is read and dropped.
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <functional>
#include <netinet/in.h>
#include <stdexcept>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace velmora {

class LoopbackServer {
public:
    explicit LoopbackServer(std::function<void(int client)> serve) : serve_(std::move(serve)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error("cannot listen");
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~LoopbackServer() {
        thread_.join();
        ::close(listener_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    bool done() const { return done_; }

    // All of `bytes`, or false once the client is gone.
    static bool sendAll(int client, std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t written = ::write(client, bytes.data(), bytes.size());
            if (written <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

private:
    void run() {
        const int client = ::accept(listener_, nullptr, nullptr);
        char first[4096];
        if (::read(client, first, sizeof first) <= 0) {
            ::close(client);
            done_ = true;
            return;
        }
        std::thread drain([client] {
            char rest[65536];
            while (::read(client, rest, sizeof rest) > 0) {
            }
        });
        serve_(client);
        done_ = true;
        ::shutdown(client, SHUT_WR);
        drain.join();
        ::close(client);
    }

    std::function<void(int)> serve_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> done_{false};
};

} // namespace velmora
