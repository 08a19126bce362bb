// The program on an X screen (Xvfb) whose session bus takes every connection and never answers:
// nothing at start waits on the bus, so the main window comes up and start-up connects to the
// engine.
#include "support/temp_dir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmora {
namespace {

// A healthy start takes a second or two; a start that waits on the bus waits for good.
constexpr int kStartWaitMs = 20000;

// A Unix socket that listens and never accepts: a connection completes in its backlog, and
// whatever the client sends is never read nor answered.
class SilentBus {
public:
    explicit SilentBus(const std::filesystem::path& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string text = path.string();
        text.copy(address.sun_path, sizeof(address.sun_path) - 1);
        listening_ =
            fd_ >= 0 &&
            ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
            ::listen(fd_, 64) == 0;
        busAddress_ = "unix:path=" + text;
    }
    ~SilentBus() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;

    bool listening() const { return listening_; }
    const std::string& busAddress() const { return busAddress_; }

private:
    int fd_ = -1;
    bool listening_ = false;
    std::string busAddress_;
};

// A private X screen; it tells the display number it took on its standard output.
class XScreen {
public:
    XScreen() {
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                               QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("1024x700x24")});
        if (server_.waitForStarted() && QTest::qWaitFor([&] { return server_.canReadLine(); })) {
            display_ = QStringLiteral(":") + QString::fromLatin1(server_.readLine()).trimmed();
        }
    }
    ~XScreen() {
        server_.terminate();
        server_.waitForFinished();
    }
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    const QString& display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

TEST(SilentSessionBus, TheMainWindowComesUpAndConnects) {
    testing::TempDir home;
    SilentBus bus(home.path() / "bus");
    ASSERT_TRUE(bus.listening());
    XScreen screen;
    ASSERT_FALSE(screen.display().isEmpty()) << "Xvfb did not start (scripts/install-deps)";
    QTcpServer engine;
    ASSERT_TRUE(engine.listen(QHostAddress::LocalHost));
    home.write("velmora.ini", "CALLSIGN=AB1CD-9\r\nAGW_WINSOCK_PORT=" +
                                  std::to_string(engine.serverPort()) + "\r\n");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), screen.display());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QString::fromStdString(bus.busAddress()));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(VELMORA_PROGRAM),
                  {QStringLiteral("--home"), QString::fromStdString(home.path().string())});

    EXPECT_TRUE(QTest::qWaitFor([&] { return engine.hasPendingConnections(); }, kStartWaitMs))
        << "no connection to the engine: start-up never ran\n"
        << program.readAll().toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
    program.terminate(); // a stop signal ends it as File > Exit does
    EXPECT_TRUE(program.waitForFinished(kStartWaitMs)) << program.readAll().toStdString();
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
}

} // namespace
} // namespace velmora
