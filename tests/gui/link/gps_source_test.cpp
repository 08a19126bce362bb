// The GPS source against a fake gpsd on a local port and a receiver on a pseudo-terminal:
// reports and status texts come out, and both come back after the back-off once gone.
#include "gui/link/gps_source.h"
#include "pty_pair.h"
#include "support/temp_dir.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

using std::chrono::milliseconds;

// The back-off's seconds as hundredths of seconds: the pauses keep their order and the test
// waits for events, never for the pauses themselves.
milliseconds shortened(milliseconds delay) {
    // The integer division keeps the order of the pauses and only shrinks them: 1000 ms becomes 10
    // ms and 2000 ms becomes 20 ms. The retry test still waits for texts that say "1 s" and "2 s".
    return delay / 100;
}

// What the source said and reported, as it came.
struct Heard {
    // Both lambdas capture this and have no context object, so each connection lasts as long as
    // the source does. Each test therefore declares its Heard after the source, in the same scope.
    explicit Heard(GpsSource& source) {
        QObject::connect(&source, &GpsSource::report,
                         [this](const GpsReport& report) { reports.push_back(report); });
        QObject::connect(&source, &GpsSource::statusChanged,
                         [this](const QString& text) { texts.push_back(text.toStdString()); });
    }
    // QTest::qWaitFor runs the event loop until the text arrives, so the source's socket and timer
    // work goes on while the test waits. It returns false once 20 s have passed.
    bool saidWithin(const std::string& text) {
        return QTest::qWaitFor([&] { return said(text); }, 20000);
    }
    // Looks only at texts that have already arrived and does not wait.
    bool said(const std::string& text) const {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // rfind(start, 0) only searches at position 0, so this is a prefix test. It is used where the
    // number of seconds in a retry text is not fixed.
    bool saidStartingWith(const std::string& start) {
        return QTest::qWaitFor(
            [&] {
                return std::any_of(texts.begin(), texts.end(),
                                   [&](const std::string& t) { return t.rfind(start, 0) == 0; });
            },
            20000);
    }
    // Kept in the order they were emitted; the tests index into them.
    std::vector<GpsReport> reports;
    // Stored as std::string so gtest can compare them with vectors of literals and print them.
    std::vector<std::string> texts;
};

class FakeGpsd {
public:
    // Port 0 lets the system choose a free port. Passing a port listens again where a source is
    // already retrying.
    explicit FakeGpsd(quint16 port = 0) { server_.listen(QHostAddress::LocalHost, port); }
    quint16 port() const { return server_.serverPort(); }
    // Takes only the first connection that comes in and keeps adding whatever it reads. The wait
    // succeeds only when everything received is exactly the one watch command, so any extra bytes
    // keep it false until the default timeout.
    bool waitForWatch() {
        return QTest::qWaitFor([&] {
            if (!client_ && server_.hasPendingConnections()) {
                client_.reset(server_.nextPendingConnection());
            }
            if (client_) {
                asked_ += client_->readAll().toStdString();
            }
            return asked_ == "?WATCH={\"enable\":true,\"json\":true}\n";
        });
    }
    // Needs a client, so waitForWatch must have succeeded first.
    void send(const std::string& lines) {
        client_->write(lines.data(), static_cast<qint64>(lines.size()));
        client_->flush();
    }
    void close() {
        client_.reset();
        server_.close();
    }

private:
    QTcpServer server_;
    // Members are destroyed in reverse order, so this socket is deleted before the server that is
    // its Qt parent.
    std::unique_ptr<QTcpSocket> client_;
    std::string asked_;
};

// VERSION, DEVICES and WATCH replies; none of them produces a report or a status text.
const std::string kGpsdGreeting =
    "{\"class\":\"VERSION\",\"release\":\"3.22\",\"rev\":\"3.22\",\"proto_major\":3,"
    "\"proto_minor\":14}\n"
    "{\"class\":\"DEVICES\",\"devices\":[{\"class\":\"DEVICE\",\"path\":\"/dev/ttyACM0\"}]}\n"
    "{\"class\":\"WATCH\",\"enable\":true,\"json\":true}\n";
// A TPV with mode 3: it gives the first report and the "3D fix" text.
const std::string kTpv3d =
    "{\"class\":\"TPV\",\"mode\":3,\"time\":\"2026-05-01T12:00:00.000Z\",\"lat\":51.5,"
    "\"lon\":-0.125,\"alt\":35.0,\"speed\":13.9,\"track\":90.0}\n";
// A SKY with 7 satellites used: it adds ", 7 satellites" to the status text.
const std::string kSky7 = "{\"class\":\"SKY\",\"uSat\":7}\n";

Settings gpsdSettings(quint16 port) {
    Settings settings;
    settings.gps = GpsSourceKind::Gpsd;
    // Host and port are given as one "host:port" string.
    settings.gpsdServer = "127.0.0.1:" + std::to_string(port);
    return settings;
}

TEST(GpsSource, ReadsGpsdsReportsAfterAskingToWatch) {
    FakeGpsd gpsd;
    const Settings settings = gpsdSettings(gpsd.port());
    GpsSource source(settings);
    Heard heard(source);
    source.start();
    // The source must ask to watch before gpsd sends anything.
    ASSERT_TRUE(gpsd.waitForWatch());
    ASSERT_TRUE(heard.saidWithin("GPS: no fix"));
    // The greeting and the TPV arrive in one write, so the source has to split the stream into
    // lines itself.
    gpsd.send(kGpsdGreeting + kTpv3d);
    gpsd.send(kSky7);
    ASSERT_TRUE(heard.saidWithin("GPS: 3D fix, 7 satellites"));
    ASSERT_EQ(heard.reports.size(), 2U); // the TPV and the SKY; the rest say nothing of a fix
    EXPECT_EQ(heard.reports[0].latitude, 51.5);
    EXPECT_EQ(heard.reports[0].longitude, -0.125);
    EXPECT_EQ(heard.reports[0].speedMetresPerSecond, 13.9);
    EXPECT_EQ(heard.reports[0].courseDegrees, 90.0);
    EXPECT_EQ(heard.reports[1].satellitesUsed, 7);
    // Exactly three texts, in this order, one for each change of fix.
    EXPECT_EQ(heard.texts, (std::vector<std::string>{"GPS: no fix", "GPS: 3D fix",
                                                     "GPS: 3D fix, 7 satellites"}));
}

TEST(GpsSource, AGpsdGoneIsTriedAgainAfterTheBackOffAndReadAgain) {
    quint16 port = 0;
    {
        // Scoped so the probe stops listening at the closing brace, leaving a port with nothing on
        // it.
        FakeGpsd probe;
        port = probe.port(); // free now: nothing listens there
    }
    const Settings settings = gpsdSettings(port);
    GpsSource source(settings);
    source.setTimerDelays(shortened);
    Heard heard(source);
    source.start();
    // Two failed attempts with growing pauses come before any server appears.
    ASSERT_TRUE(heard.saidWithin("GPS: gpsd not reachable, retrying in 1 s"));
    ASSERT_TRUE(heard.saidWithin("GPS: gpsd not reachable, retrying in 2 s"));

    // Listens on the same port, so the source's next retry connects to it.
    auto gpsd = std::make_unique<FakeGpsd>(port);
    ASSERT_TRUE(gpsd->waitForWatch());
    gpsd->send(kTpv3d);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.reports.empty(); }));

    // Destroying the fake closes both the client socket and the listener.
    gpsd.reset(); // gpsd stops
    // Cleared so the next wait cannot be satisfied by the earlier retry texts.
    heard.texts.clear();
    ASSERT_TRUE(heard.saidStartingWith("GPS: gpsd not reachable, retrying in "));
    gpsd = std::make_unique<FakeGpsd>(port);
    ASSERT_TRUE(gpsd->waitForWatch());
    gpsd->send(kSky7);
    // The second report comes from the SKY sent over the new connection.
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.reports.size() == 2; }));
    EXPECT_EQ(heard.reports.back().satellitesUsed, 7);
}

TEST(GpsSource, ReadsNmeaFromASerialReceiverAndFindsItAgainWhenPluggedBackIn) {
    // The temporary directory holds the link the source opens by path.
    const testing::TempDir dir;
    const auto link = dir.path() / "gps0";
    auto receiver = std::make_unique<testing::PtyPair>();
    ASSERT_TRUE(receiver->ok());
    receiver->linkAs(link);
    Settings settings;
    settings.gps = GpsSourceKind::Serial;
    settings.gpsDevice = link.string();
    GpsSource source(settings);
    source.setTimerDelays(shortened);
    Heard heard(source);
    source.start();
    ASSERT_TRUE(heard.saidWithin("GPS: no fix"));
    // A $GN talker, a sentence with a wrong checksum, one cut across two writes.
    receiver->write("$GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*59\r\n");
    // Only two reports come out of these sentences, so this one, with the checksum field "00", is
    // dropped.
    receiver->write("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*00\r\n");
    // Ends right after the '*', so the source must hold the partial line until its checksum comes
    // in the next write.
    receiver->write("$GPRMC,123519,A,4807.038,S,01131.000,W,022.4,084.4,230394,003.1,W*");
    receiver->write("65\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.reports.size() == 2; }));
    EXPECT_TRUE(heard.said("GPS: 3D fix, 8 satellites"));
    // 4807.038 is degrees then minutes: 48 + 7.038 / 60 = 48.1173.
    EXPECT_NEAR(*heard.reports[0].latitude, 48.1173, 1e-4);
    // Hemisphere S makes the latitude negative.
    EXPECT_NEAR(*heard.reports[1].latitude, -48.1173, 1e-4);
    // 011 degrees + 31.000 / 60 = 11.5167, made negative by W.
    EXPECT_NEAR(*heard.reports[1].longitude, -11.5167, 1e-4);

    // Closing both descriptors makes reading the old slave fail.
    receiver->close(); // unplugged
    ASSERT_TRUE(heard.saidStartingWith("GPS: " + link.string() + " not readable, retrying in "));
    // The new pair has its own slave path, so linkAs points the same link at it.
    receiver = std::make_unique<testing::PtyPair>();
    receiver->linkAs(link);
    // Cleared so the earlier "no fix" cannot satisfy the next wait.
    heard.texts.clear();
    ASSERT_TRUE(heard.saidWithin("GPS: no fix")); // a fresh start: the fix is awaited anew
    receiver->write("$GNGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*53\r\n");
    // A third report, read from the new pair.
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.reports.size() == 3; }));
}

TEST(GpsSource, OffReadsNothingAndSaysNothing) {
    Settings settings; // GPS=OFF
    GpsSource source(settings);
    Heard heard(source);
    source.start();
    // Neither a status line nor any statusChanged signal.
    EXPECT_EQ(source.statusLine(), "");
    EXPECT_TRUE(heard.texts.empty());
}

} // namespace
} // namespace velmora
