// The internet source against velmora-replay --aprs-is: stations heard through the internet,
// messages acked there only when verified, a server that goes away, and Direwolf's iGate
// gating what it hears through that server to the program.
#include "core/station/reception_handler.h"
#include "direwolf_harness.h"
#include "gui/link/aprs_is_link.h"
#include "replay_process.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

#include <QProcess>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace velmora {
namespace {

// Fixed port shared by the replay server's command line, the program's settings, the hand client
// and Direwolf's IGSERVER line.
constexpr int kAprsIsWaitMs = 10000;
constexpr int kAprsIsPort = 14580;

// velmora-replay as an APRS-IS server playing `traffic`, up and listening once constructed.
class AprsIsServerProcess : private e2e::TrafficFile, public e2e::ReplayProcess {
public:
    explicit AprsIsServerProcess(const std::string& traffic)
        : TrafficFile(traffic),
          ReplayProcess({QStringLiteral("--aprs-is"), QString::number(kAprsIsPort), trafficPath()},
                        kAprsIsWaitMs) {}
};

// The program's internet source and reception, wired as the main window wires them.
struct ProgramOnAprsIs {
    explicit ProgramOnAprsIs(const std::string& passcode, const std::string& filter = "b/*") {
        settings.ownCallsign = "NOCALL-9";
        settings.aprsIsOn = true;
        settings.aprsIsServer = "127.0.0.1:" + std::to_string(kAprsIsPort);
        settings.aprsIsPasscode = passcode;
        settings.aprsIsFilter = filter;
        // The handler gets the link as its internet sender, so replies such as acks can go back
        // through the server. The recording radio must stay empty.
        handler.setInternetSender(&link);
        QObject::connect(&link, &AprsIsLink::frameReceived, [this](const AgwFrame& frame) {
            handler.handleFrame(frame, HeardThrough::Internet);
        });
        QObject::connect(&link, &AprsIsLink::statusText,
                         [this](const QString& text) { notes.push_back(text.toStdString()); });
        // Connecting starts in the constructor, so every member the signal handlers use is already
        // built by then.
        link.connectAprsIs(QStringLiteral("0.1.0"));
    }
    bool loggedIn() {
        return QTest::qWaitFor([&] { return link.linkStatus().state == LinkState::Connected; },
                               kAprsIsWaitMs);
    }
    // "(not heard)" is the value for a station missing from the table, and heard() polls until it
    // goes away.
    std::string pathOf(const std::string& callsign) {
        const StationSlot slot = stations->findStation(callsign);
        return slot.found ? (*stations)[slot.index].path : "(not heard)";
    }
    bool heard(const std::string& callsign, int waitMs = kAprsIsWaitMs) {
        return QTest::qWaitFor([&] { return pathOf(callsign) != "(not heard)"; }, waitMs);
    }

    Settings settings;
    testing::RecordingSender radio;
    testing::RecordingErrorLog errors;
    SystemClock clock;
    AprsIsLink link{settings, clock};
    std::unique_ptr<StationTable> stations = std::make_unique<StationTable>();
    std::unique_ptr<MessageTable> messages = std::make_unique<MessageTable>();
    ReceptionHandler handler{*stations, *messages,
                             ReceptionServices{settings, radio, errors, clock, [](auto&) {}}};
    std::vector<std::string> notes;
};

// Another verified client of the server, sending and reading lines by hand.
class HandClient {
public:
    // The login line is sent only if the connection opened within the wait. Otherwise, later
    // received() calls simply time out.
    explicit HandClient(const std::string& login) {
        socket_.connectToHost(QStringLiteral("127.0.0.1"), kAprsIsPort);
        if (socket_.waitForConnected(kAprsIsWaitMs)) {
            send(login);
        }
    }
    void send(const std::string& line) {
        socket_.write((line + "\r\n").c_str());
        socket_.flush();
    }
    // Everything read so far is kept, so text split across reads, or arriving before the call, is
    // still found.
    bool received(const std::string& text, int waitMs = kAprsIsWaitMs) {
        return QTest::qWaitFor(
            [&] {
                lines_ += socket_.readAll().toStdString();
                return lines_.find(text) != std::string::npos;
            },
            waitMs);
    }

private:
    QTcpSocket socket_;
    std::string lines_;
};

// Each line starts with its offset in seconds. The RF path in the first line does not matter: both
// stations are expected with path TCPIP*, since they came through the internet.
const std::string kInternetTraffic = "0.0 AB1CD-9>APRS,WIDE1-1,qAR,IG1:!5130.12N/00007.45W-Test\n"
                                     "0.2 EF2GH>APRS,TCPIP*,qAC,T2TEST:>Net open tonight\n";

TEST(AprsIs, StationsOfTheServerAreHeardThroughTheInternet) {
    AprsIsServerProcess server(kInternetTraffic);
    ASSERT_TRUE(server.listening()) << server.log();
    ProgramOnAprsIs station("");
    ASSERT_TRUE(station.loggedIn()) << server.log();
    // An empty passcode leaves the login unverified.
    EXPECT_FALSE(station.link.verified());
    ASSERT_TRUE(station.heard("EF2GH")) << server.log();
    EXPECT_EQ(station.pathOf("AB1CD-9"), "TCPIP*");
    EXPECT_EQ(station.pathOf("EF2GH"), "TCPIP*");
    EXPECT_EQ((*station.stations)[station.stations->findStation("AB1CD-9").index].Lat, "5130.12N");
}

TEST(AprsIs, MessageToTheStationIsAckedThereOnlyWhenVerified) {
    // Each pass starts a fresh server and program: once with a passcode the server verifies, once
    // with one it refuses.
    for (const bool verified : {true, false}) {
        AprsIsServerProcess server("");
        ASSERT_TRUE(server.listening()) << server.log();
        ProgramOnAprsIs station(verified ? "12960" : "12345");
        ASSERT_TRUE(station.loggedIn()) << server.log();
        EXPECT_EQ(station.link.verified(), verified);
        HandClient sender("user AB1CD pass 18403 vers test 1");
        ASSERT_TRUE(sender.received("# logresp AB1CD verified"));
        // The message carries number 12, so the ack must say ack12. Its addressee field is padded
        // to nine characters, as in "AB1CD    ".
        sender.send("AB1CD>APRS,TCPIP*::NOCALL-9 :Hello{12");
        const std::string ack = "NOCALL-9>APZVLM,TCPIP*,qAC,VELMORA::AB1CD    :ack12";
        // In the unverified pass, only 3 s are spent waiting for an ack that must not arrive.
        EXPECT_EQ(sender.received(ack, verified ? kAprsIsWaitMs : 3000), verified);
        ASSERT_TRUE(station.heard("AB1CD"));
        // Whether verified or not, nothing is sent on the radio.
        EXPECT_TRUE(station.radio.sent.empty()) << "nothing on air";
    }
}

TEST(AprsIs, ServerThatGoesAwayIsReconnectedWithOneNotice) {
    auto server = std::make_unique<AprsIsServerProcess>("");
    ASSERT_TRUE(server->listening());
    ProgramOnAprsIs station("");
    ASSERT_TRUE(station.loggedIn());
    server->stop();
    // The link moves to WaitingToRetry after the server process ends.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return station.link.linkStatus().state == LinkState::WaitingToRetry; }));
    // A new server on the same port. The link must find it without any call from the test.
    server = std::make_unique<AprsIsServerProcess>("");
    ASSERT_TRUE(server->listening());
    ASSERT_TRUE(station.loggedIn()) << server->log();
    const std::string receiveOnly = "APRS-IS: logged in without a passcode: receiving only";
    // Exactly one loss notice, between two receive-only logins, and a reconnection count of one.
    EXPECT_EQ(station.notes,
              (std::vector<std::string>{receiveOnly,
                                        "APRS-IS 127.0.0.1:14580: connection lost; trying again",
                                        receiveOnly}));
    EXPECT_EQ(station.link.linkStatus().reconnections, 1);
}

TEST(AprsIs, DirewolfIGateGatesWhatItHearsToTheProgram) {
    AprsIsServerProcess server("");
    ASSERT_TRUE(server.listening());
    // The filter narrows what the server passes to the AB1CD stations.
    ProgramOnAprsIs station("", "b/AB1CD*");
    ASSERT_TRUE(station.loggedIn());
    e2e::EngineOptions options;
    options.myCall = "N0AAA";
    // These extra configuration lines point Direwolf's iGate at the replay server and log it in as
    // N0AAA.
    options.extraConfig = {"IGSERVER 127.0.0.1:" + std::to_string(kAprsIsPort),
                           "IGLOGIN N0AAA 15763"};
    e2e::DirewolfEngine engine(options);
    // Direwolf's own log carries the server's login reply, which shows when the gate is verified.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return engine.log().find("# logresp N0AAA verified") != std::string::npos; },
        3 * kAprsIsWaitMs)) // the gate logs in some seconds after connecting
        << server.log() << engine.log();
    // Direwolf gates nothing for a few seconds after its login (7 s in 1.6): the report is
    // played again, a little elsewhere so as not to be a duplicate, until it comes through.
    bool gated = false;
    // Up to ten attempts of 4 s each, with latitudes 5130.10, 5130.11 and so on.
    for (int attempt = 0; attempt < 10 && !gated; ++attempt) {
        engine.play(
            {"AB1CD-9>APRS,WIDE1-1:!5130." + std::to_string(10 + attempt) + "N/00007.45W-Gated"});
        gated = station.heard("AB1CD-9", 4000);
    }
    // After the attempts, one last 30 s wait covers a report gated late.
    ASSERT_TRUE(gated || station.heard("AB1CD-9", 30000)) << server.log() << engine.log();
    // The gated report reaches the program from the server, so its path is TCPIP*. The text after
    // the symbol becomes the comment.
    EXPECT_EQ(station.pathOf("AB1CD-9"), "TCPIP*");
    EXPECT_EQ((*station.stations)[station.stations->findStation("AB1CD-9").index].comment, "Gated");
}

} // namespace
} // namespace velmora
