// A pseudo-terminal pair standing in for a serial device: the program opens the slave by a
// link's path (as udev's /dev/serial/by-id links), the test plays the device on the master.
// close() unplugs it; a new pair re-pointed by the same link plugs it back in.
#pragma once

#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace velmora::testing {

class PtyPair {
public:
    PtyPair() {
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&master_, &slave_, nullptr, &raw, nullptr) != 0) {
            master_ = slave_ = -1;
            return;
        }
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        slavePath_ = ttyname(slave_);
    }
    ~PtyPair() { close(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    [[nodiscard]] bool ok() const { return master_ >= 0; }
    // Points `link` at this pair's slave, replacing whatever it pointed at.
    void linkAs(const std::filesystem::path& link) const {
        std::error_code ignored;
        std::filesystem::remove(link, ignored);
        std::filesystem::create_symlink(slavePath_, link);
    }
    void write(const std::string& bytes) const { ::write(master_, bytes.data(), bytes.size()); }
    // What the program wrote, once `size` bytes have come (or the generous wait ran out).
    std::string received(std::size_t size) {
        static_cast<void>(QTest::qWaitFor([&] {
            char chunk[512];
            const ssize_t got = ::read(master_, chunk, sizeof chunk);
            if (got > 0) {
                pending_.append(chunk, static_cast<std::size_t>(got));
            }
            return pending_.size() >= size;
        }));
        return pending_;
    }
    void close() {
        if (master_ >= 0) {
            ::close(master_);
            ::close(slave_);
        }
        master_ = slave_ = -1;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    std::string pending_;
};

} // namespace velmora::testing
