// The session bus check: the sockets of an address, and a bus that answers or stays silent.
#include "core/app/session_bus.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace velmora {
namespace {

using namespace std::chrono_literals;

// The cases expect sockets only from unix entries with a non-empty path= or abstract= value, in
// the order they appear across the ';'-separated entries. An abstract name comes back with a
// leading NUL byte. Empty values, a misspelt key, other transports and a path that holds a NUL
// byte give nothing.
TEST(BusSockets, TakesTheLocalSocketsOfAnAddressInOrder) {
    using Sockets = std::vector<std::string>;
    const struct {
        std::string address;
        Sockets sockets;
    } cases[] = {
        {"unix:path=/run/user/1000/bus", {"/run/user/1000/bus"}},
        {"unix:abstract=/tmp/dbus-x,guid=1234", {std::string("\0/tmp/dbus-x", 12)}},
        {"unix:guid=1,path=/a;tcp:host=h,port=1;unix:path=/b", {"/a", "/b"}},
        {"tcp:host=localhost,port=5555", {}},
        {"disabled:", {}},
        {"unix:", {}},
        {"unix:path=", {}},
        {"unix:paths=/a", {}},
        {std::string("unix:path=\0/a", 12), {}},
        {"", {}},
        {";;;", {}},
    };
    // The address is streamed on failure so the failing case can be told apart from the others.
    for (const auto& c : cases) {
        EXPECT_EQ(busSockets(c.address), c.sockets) << c.address;
    }
}

// Listens at a path; answers each connection with one line when asked to, or never.
class BusStandIn {
public:
    // bind and listen finish before the constructor returns, so a client may connect as soon as
    // the object exists. With answers false no thread accepts, so a connection sits in the listen
    // backlog and never gets a reply.
    BusStandIn(const std::filesystem::path& path, bool answers) : path_(path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path was zeroed by the value-initialised sockaddr_un, and copy leaves its last byte
        // alone, so an over-long path is cut short but stays NUL-terminated.
        path.string().copy(address.sun_path, sizeof(address.sun_path) - 1);
        // EXPECT rather than ASSERT, because a constructor cannot return early the way ASSERT
        // needs.
        EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::listen(fd_, 8), 0);
        if (answers) {
            // The thread serves exactly one connection. It accepts, waits for any bytes from the
            // client, replies with one line and closes.
            server_ = std::thread([this] {
                const int client = ::accept(fd_, nullptr, nullptr);
                char asked[16];
                if (client >= 0 && ::recv(client, asked, sizeof(asked), 0) > 0) {
                    // MSG_NOSIGNAL keeps a client that has already hung up from raising SIGPIPE in
                    // the test process. 19 is the length of the literal without its terminator.
                    static_cast<void>(::send(client, "REJECTED EXTERNAL\r\n", 19, MSG_NOSIGNAL));
                }
                if (client >= 0) {
                    ::close(client);
                }
            });
        }
    }
    // The join comes before fd_ is closed, so the server thread has finished with the listening
    // socket first. Removing the file lets a later run bind the same path.
    ~BusStandIn() {
        if (server_.joinable()) {
            server_.join();
        }
        ::close(fd_);
        std::filesystem::remove(path_);
    }
    // Copies are deleted because the thread captures this, and a copy would close the same
    // descriptor a second time.
    BusStandIn(const BusStandIn&) = delete;
    BusStandIn& operator=(const BusStandIn&) = delete;
    std::string address() const { return "unix:path=" + path_.string(); }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::thread server_;
};

// The process id in the name keeps test processes that run at the same time from binding the same
// path.
std::filesystem::path socketPath(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string("velmora-bus-") + name + "-" + std::to_string(::getpid()));
}

TEST(BusAnswers, OnlyABusThatAnswersWithinTheDeadline) {
    {
        BusStandIn bus(socketPath("answers"), true);
        EXPECT_TRUE(busAnswers(bus.address(), 10s));
    }
    {
        BusStandIn bus(socketPath("silent"), false);
        EXPECT_FALSE(busAnswers(bus.address(), 50ms)) << "takes the connection, never answers";
        // An unreachable first socket followed by the silent bus still gives false.
        EXPECT_FALSE(busAnswers("unix:path=/nonexistent/bus;" + bus.address(), 50ms));
    }
    EXPECT_FALSE(busAnswers("unix:path=" + socketPath("missing").string(), 10s));
    // With no local socket in the address there is nothing to ask, and the check passes.
    EXPECT_TRUE(busAnswers("tcp:host=localhost,port=1", 10s)) << "nothing local to ask";
}

} // namespace
} // namespace velmora
