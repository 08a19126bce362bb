// Winsock1 against an in-process stand-in for the engine: requests, frames in, sends, and the
// connection's lost, failed and closed events.
#include "core/link/agw_requests.h"
#include "gui/link/engine_link.h"
#include "support/engine_frames.h"
#include "support/fakes.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace velmora {
namespace {

using namespace std::string_literals;

// Listens on a free local port and plays the engine's side of one connection at a time.
class FakeEngine {
public:
    FakeEngine() { server_.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return server_.serverPort(); }

    bool waitForClient() {
        return QTest::qWaitFor([&] {
            if (server_.hasPendingConnections()) {
                client_.reset(server_.nextPendingConnection());
            }
            return client_ != nullptr;
        });
    }
    bool waitForNewClient() {
        client_.reset();
        pending_.clear();
        return waitForClient();
    }
    // Everything the program has sent on the current connection, once `size` bytes are there.
    std::string received(std::size_t size) {
        static_cast<void>(QTest::qWaitFor([&] {
            pending_ += client_->readAll().toStdString();
            return pending_.size() >= size;
        }));
        return pending_;
    }
    void send(const std::string& bytes) {
        client_->write(bytes.data(), static_cast<qint64>(bytes.size()));
        client_->flush();
    }
    bool peerClosed() {
        return QTest::qWaitFor(
            [&] { return client_->state() == QAbstractSocket::UnconnectedState; });
    }
    void closeClient() { client_->close(); }

private:
    QTcpServer server_;
    std::unique_ptr<QTcpSocket> client_;
    std::string pending_;
};

std::string engineFrame(char kind, const std::string& data, std::uint32_t announced) {
    AgwFrame frame;
    frame.kind = kind;
    frame.data = data;
    return testing::engineFrameBytes(frame, announced);
}

std::string engineFrame(char kind, const std::string& data) {
    return engineFrame(kind, data, static_cast<std::uint32_t>(data.size()));
}

// Lets the event loop run until the events already posted have run.
bool runPostedEvents() {
    bool ran = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&] { return ran; }, 20000);
}

class EngineLinkTest : public ::testing::Test {
protected:
    EngineLinkTest() {
        settings.ownCallsign = "NOCALL-9";
        settings.unprotoAddress = "CQ,RELAY,WIDE,WIDE";
        settings.agwPort = std::to_string(engine.port());
        QObject::connect(&link, &EngineLink::frameReceived,
                         [this](const AgwFrame& frame) { frames.push_back(frame); });
        QObject::connect(&link, &EngineLink::statusText,
                         [this](const QString& text) { statusTexts.push_back(text); });
    }

    // The link's own socket, to see when it has had bytes to read.
    QTcpSocket* linkSocket() { return link.findChild<QTcpSocket*>(QStringLiteral("Winsock1")); }

    // Sends `bytes` and lets the event loop run until the link has had them to read.
    bool sendAndLetTheLinkRead(const std::string& bytes) {
        QSignalSpy readable(linkSocket(), &QIODevice::readyRead);
        engine.send(bytes);
        return readable.wait(20000);
    }

    // Connected, and the version request answered, so the link counts as up.
    void connectToEngine() {
        link.connectAgw();
        ASSERT_TRUE(engine.waitForClient());
        ASSERT_TRUE(QTest::qWaitFor([&] { return link.isOpen(); }));
        engine.received(4 * kAgwHeaderSize);
        engine.send(engineFrame('R', std::string("\x01\0\0\0\x06\0\0\0", 8)));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return link.linkStatus().state == LinkState::Connected; }));
        frames.clear();
    }

    FakeEngine engine;
    Settings settings;
    testing::ScriptedPrompt prompt;
    testing::FakeClock clock;
    EngineLink link{settings, clock, prompt};
    std::vector<AgwFrame> frames;
    std::vector<QString> statusTexts;
};

TEST_F(EngineLinkTest, ConnectingSendsVersionPortsMonitorAndRawRequestsOnTheTxPort) {
    settings.unprotoPort = 1;
    link.connectAgw();
    ASSERT_TRUE(engine.waitForClient());
    const std::string bytes = engine.received(4 * kAgwHeaderSize);
    ASSERT_EQ(bytes.size(), 4 * kAgwHeaderSize);
    const std::string bare(31, '\0');
    EXPECT_EQ(bytes.substr(0, 36), "\x01\0\0\0R"s + bare);
    EXPECT_EQ(bytes.substr(36, 36), "\x01\0\0\0G"s + bare);
    EXPECT_EQ(bytes.substr(72, 36), "\x01\0\0\0m"s + bare);
    EXPECT_EQ(bytes.substr(108, 36), "\x01\0\0\0k"s + bare);
    EXPECT_TRUE(link.isOpen());
    EXPECT_TRUE(prompt.messages.empty());
}

// Direwolf 1.6 answers the version request with AGWPE's numbers, 2005.127: the indicator says
// connected without them.
TEST_F(EngineLinkTest, TheEnginesVersionNumbersAreNotShownAsItsRelease) {
    link.connectAgw();
    ASSERT_TRUE(engine.waitForClient());
    engine.received(4 * kAgwHeaderSize);
    engine.send(engineFrame('R', "\xd5\x07\0\0\x7f\0\0\0"s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.linkStatus().state == LinkState::Connected; }));
    EXPECT_EQ(link.indicatorText().toStdString(),
              "AGW " + settings.agwWinsockIP + ":" + settings.agwPort + ": connected");
}

TEST_F(EngineLinkTest, FramesSplitOrPackedArriveWholeOnceInOrder) {
    connectToEngine();
    std::vector<AgwFrame> sent;
    std::string stream;
    for (int i = 0; i < 40; ++i) {
        const std::string data = "frame " + std::to_string(i) + std::string(i * 7, 'x');
        stream += engineFrame(i % 2 ? 'U' : 'T', data);
        sent.push_back({0, i % 2 ? 'U' : 'T', 0, "", "", data});
    }
    const std::size_t half = stream.size() / 2;
    ASSERT_TRUE(sendAndLetTheLinkRead(stream.substr(0, 5)));
    ASSERT_TRUE(sendAndLetTheLinkRead(stream.substr(5, half - 5)));
    // A last frame after the rest: once it is there, whatever came before it is too.
    engine.send(stream.substr(half) + engineFrame('U', "last"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.size() >= sent.size() + 1; }, 20000));
    EXPECT_EQ(frames.back().data, "last");
    frames.pop_back();
    EXPECT_EQ(frames, sent);
}

TEST_F(EngineLinkTest, AReceiverThatLetsEventsRunGetsFramesOneAfterAnother) {
    connectToEngine();
    int depth = 0;
    int deepest = 0;
    int next = 1;
    // Each frame's receiver has the engine send the next one and lets events run until it has
    // arrived.
    QObject::connect(&link, &EngineLink::frameReceived, [&](const AgwFrame&) {
        deepest = std::max(deepest, ++depth);
        if (next < 10) {
            // The socket does not announce bytes again inside its own announcement: they are
            // seen waiting in it.
            engine.send(engineFrame('U', std::to_string(next++)));
            EXPECT_TRUE(QTest::qWaitFor([&] { return linkSocket()->bytesAvailable() > 0; }, 20000));
        }
        --depth;
    });
    engine.send(engineFrame('U', "0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.size() == 10; }, 20000));
    EXPECT_EQ(deepest, 1);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(frames[i].data, std::to_string(i));
    }
}

// The two texts of old come as notices that wait for nobody, and the link tries again.
TEST_F(EngineLinkTest, EngineClosingNoticesOnceAndReconnects) {
    connectToEngine();
    std::vector<QString> lines;
    QObject::connect(&link, &EngineLink::linkStatusChanged,
                     [&](const QString&, const QString& line) { lines.push_back(line); });
    engine.closeClient();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompt.notices.empty(); }));
    EXPECT_EQ(prompt.notices, std::vector<std::string>{"Warning: Connection to AGW System losted"});
    EXPECT_FALSE(link.isOpen());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "AGW System lost; retrying in 1 s");
    ASSERT_TRUE(engine.waitForNewClient()); // about a second later
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.isOpen(); }));
    EXPECT_EQ(link.indicatorText().toStdString(),
              "AGW 127.0.0.1:" + settings.agwPort + ": connecting");
    EXPECT_EQ(prompt.notices.size(), 1u);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(EngineLinkTest, FramesSentJustBeforeTheEngineClosesAreDeliveredFirst) {
    connectToEngine();
    std::size_t framesAtLoss = 0;
    QObject::connect(&link, &EngineLink::linkStatusChanged,
                     [&](const QString&, const QString&) { framesAtLoss = frames.size(); });
    // More than the link holds unread (1 MiB), and the engine closes while the first frame is
    // being received: the close arrives while frames still wait for their slice.
    QObject::connect(&link, &EngineLink::frameReceived, [&](const AgwFrame&) {
        if (frames.size() == 1) {
            engine.closeClient();
        }
    });
    std::string burst;
    const std::string filler(1000, 'x');
    for (int i = 0; i < 3000; ++i) {
        burst += engineFrame('U', filler + std::to_string(i));
    }
    engine.send(burst);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompt.notices.empty(); }));
    EXPECT_EQ(frames.size(), 3000u);
    EXPECT_EQ(framesAtLoss, 3000u) << "every frame before the loss is reported";
    EXPECT_EQ(frames.back().data, filler + "2999");
}

TEST_F(EngineLinkTest, FailedAttemptNoticesTheTwoLineErrorOnce) {
    const std::string failed = "Error: Attempt to connect to AGW System failed\r"
                               "Please try again or check details in Setup -> Station Setup";
    int retries = 0;
    QObject::connect(&link, &EngineLink::linkStatusChanged, [&] {
        retries += link.linkStatus().state == LinkState::WaitingToRetry ? 1 : 0;
    });
    for (const std::string port : {"1", "not a number", "70000"}) {
        prompt.notices.clear();
        settings.agwPort = port;
        link.connectAgw();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !prompt.notices.empty(); })) << port;
        // Two more attempts fail, without a second notice.
        const int retriesBefore = retries;
        ASSERT_TRUE(QTest::qWaitFor([&] { return retries >= retriesBefore + 2; }, 20000)) << port;
        EXPECT_EQ(prompt.notices, std::vector<std::string>{failed}) << port;
        EXPECT_FALSE(link.isOpen());
        EXPECT_EQ(link.linkStatus().state, LinkState::WaitingToRetry);
    }
    link.closeLink();
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(EngineLinkTest, CloseLinkAndReconnectingAreSilent) {
    connectToEngine();
    link.connectAgw();
    ASSERT_TRUE(engine.peerClosed());
    ASSERT_TRUE(engine.waitForClient());
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.isOpen(); }));
    link.closeLink();
    EXPECT_FALSE(link.isOpen());
    EXPECT_TRUE(engine.peerClosed());
    link.closeLink();
    ASSERT_TRUE(runPostedEvents());
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(prompt.notices.empty());
}

TEST_F(EngineLinkTest, SendAgwHandsTheUnprotoFrameToTheEngine) {
    connectToEngine();
    const std::string before = engine.received(0);
    ASSERT_TRUE(link.SendAGW("ABCDEFGHIJKLMNOPQRST"));
    const std::size_t frameSize = kAgwHeaderSize + 51;
    const std::string bytes = engine.received(before.size() + frameSize);
    EXPECT_EQ(bytes.substr(before.size()), unprotoFrame(settings, "ABCDEFGHIJKLMNOPQRST"));
    EXPECT_TRUE(statusTexts.empty());
}

// At the program's end a frame just handed over still reaches the engine before the link
// closes, quietly.
TEST_F(EngineLinkTest, FinishSendsWhatWaitsThenCloses) {
    connectToEngine();
    const std::size_t before = engine.received(0).size();
    ASSERT_TRUE(link.SendAGW("ABCDEFGHIJKLMNOPQRST"));
    link.finish(std::chrono::milliseconds(10000));
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(link.linkStatus().state, LinkState::Off);
    const std::string bytes = engine.received(before + kAgwHeaderSize + 51);
    EXPECT_EQ(bytes.substr(before), unprotoFrame(settings, "ABCDEFGHIJKLMNOPQRST"));
    EXPECT_TRUE(engine.peerClosed());
    EXPECT_TRUE(prompt.notices.empty());
}

TEST_F(EngineLinkTest, SendAgwThatCannotReachTheEngineFailsWithANote) {
    EXPECT_FALSE(link.SendAGW("hello"));
    ASSERT_EQ(statusTexts.size(), 1u);
    EXPECT_EQ(statusTexts[0], "Not sent, AGW System not connected: hello");

    connectToEngine();
    const std::size_t before = engine.received(0).size();
    EXPECT_FALSE(link.SendAGW(std::string(300, 'x')));
    settings.ownCallsign = "ABCDEFGH-10";
    EXPECT_FALSE(link.SendAGW("hi"));
    ASSERT_EQ(statusTexts.size(), 3u);
    EXPECT_EQ(statusTexts[2], "Not sent, does not fit an AGW frame: hi");
    // A frame sent after them is the next the engine gets.
    settings.ownCallsign = "NOCALL-9";
    ASSERT_TRUE(link.SendAGW("after"));
    const std::string after = unprotoFrame(settings, "after").value();
    EXPECT_EQ(engine.received(before + after.size()).substr(before), after);
    EXPECT_TRUE(link.isOpen());
}

// A frame refused while the link is down is dropped with its note, never sent once the link is
// back: the next frame the engine gets is the next one handed over.
TEST_F(EngineLinkTest, FrameRefusedWhileTheLinkIsDownIsNotSentWhenItIsBack) {
    connectToEngine();
    engine.closeClient();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompt.notices.empty(); }));
    EXPECT_FALSE(link.SendAGW("while down"));
    ASSERT_EQ(statusTexts.size(), 1u);
    EXPECT_EQ(statusTexts[0], "Not sent, AGW System not connected: while down");

    ASSERT_TRUE(engine.waitForNewClient());
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.isOpen(); }));
    const std::string requests = engine.received(4 * kAgwHeaderSize);
    ASSERT_TRUE(link.SendAGW("back up"));
    const std::string frame = unprotoFrame(settings, "back up").value();
    EXPECT_EQ(engine.received(4 * kAgwHeaderSize + frame.size()).substr(requests.size()), frame);
    EXPECT_EQ(requests.size(), 4 * kAgwHeaderSize);
}

TEST_F(EngineLinkTest, OutOfStepHeaderDropsTheConnectionLikeALostOne) {
    connectToEngine();
    engine.send(engineFrame('R', "12345678") + engineFrame('U', "", 8193));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompt.notices.empty(); }));
    ASSERT_TRUE(runPostedEvents());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].kind, 'R');
    EXPECT_EQ(prompt.notices, std::vector<std::string>{"Warning: Connection to AGW System losted"});
    EXPECT_FALSE(link.isOpen());
    EXPECT_TRUE(engine.peerClosed());
    ASSERT_EQ(statusTexts.size(), 1u);
    EXPECT_TRUE(statusTexts[0].contains("8193"));
}

TEST_F(EngineLinkTest, SendAgwRefusesPastAMebibyteWaitingUntilTheEngineReadsAgain) {
    connectToEngine();
    const std::string text = "ABCDEFGHIJKLMNOPQRST";
    const std::size_t frameSize = kAgwHeaderSize + 51;
    std::size_t accepted = 0;
    while (accepted < 3 * 1024 * 1024 / frameSize && link.SendAGW(text)) {
        ++accepted; // no events run: nothing leaves the program's buffer
    }
    EXPECT_EQ(accepted, static_cast<std::size_t>(kAgwSendBufferLimit) / frameSize);
    EXPECT_LE(link.bytesWaiting(), kAgwSendBufferLimit);
    ASSERT_EQ(statusTexts.size(), 1u);
    EXPECT_EQ(statusTexts[0].toStdString(), "Not sent, AGW System is not reading: " + text);
    EXPECT_FALSE(link.SendAGW(text));
    EXPECT_TRUE(link.isOpen());

    const std::size_t before = engine.received(0).size();
    EXPECT_EQ(engine.received(before + accepted * frameSize).size(), before + accepted * frameSize);
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.bytesWaiting() == 0; }));
    EXPECT_TRUE(link.SendAGW(text));
}

// A receiver that takes a millisecond per frame: a burst of frames is delivered in slices, with
// the events that came meanwhile running in between, and still arrives whole and in order.
TEST_F(EngineLinkTest, ABurstOfFramesLetsOtherEventsRunBetweenSlices) {
    connectToEngine();
    QObject::connect(&link, &EngineLink::frameReceived, [](const AgwFrame&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    std::size_t framesWhenOtherEventRan = 0;
    bool posted = false;
    QObject::connect(&link, &EngineLink::frameReceived, [&](const AgwFrame&) {
        if (!posted) {
            posted = true;
            QMetaObject::invokeMethod(
                &link, [&] { framesWhenOtherEventRan = frames.size(); }, Qt::QueuedConnection);
        }
    });
    std::string burst;
    for (int i = 0; i < 60; ++i) {
        burst += engineFrame('U', "frame " + std::to_string(i));
    }
    engine.send(burst);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.size() == 60; }));
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(frames[static_cast<std::size_t>(i)].data, "frame " + std::to_string(i));
    }
    EXPECT_GT(framesWhenOtherEventRan, 0u);
    EXPECT_LT(framesWhenOtherEventRan, 30u);
}

} // namespace
} // namespace velmora
