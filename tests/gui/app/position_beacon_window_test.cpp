// The main window's position beacon: its schedule on the link and the route window's playback,
// and Action > Beacon Now.
#include "core/link/aprs_is_login.h"
#include "gui/app/main_window.h"
#include "gui/app/own_position_beacon.h"
#include "gui/app/station_session.h"
#include "gui/app/station_setup_dialog.h"
#include "gui/app/window_groups.h"
#include "gui/link/aprs_is_link.h"
#include "gui/link/engine_link.h"
#include "gui/route/route_windows.h"
#include "main_window_fixture.h"
#include "support/route_fixtures.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace velmora::testing {
namespace {

using ::testing::ElementsAre;

// Ticks one second a reading while start-up's splash waits, then stands where the test sets it.
class BeaconClock : public Clock {
public:
    mutable LocalDateTime time{2026, 12, 12, 14, 0, 0};
    bool ticking = true;
    LocalDateTime now() const override {
        const LocalDateTime reading = time;
        if (ticking) {
            time.second = (time.second + 1) % 60;
        }
        return reading;
    }
    LocalDateTime linkUpTime;
};

constexpr const char* kBeacon = "=4930.00N/07245.00W-PHG5132On the hill";

// A station on a KISS engine (which needs no requests) that listens here.
class PositionBeaconWindowTest : public ::testing::Test {
protected:
    TempDir home;
    ScriptedPrompt prompt;
    BeaconClock clock;
    MDIForm1 window{home.path(), "/usr/share/velmora/maps", prompt, clock};
    QTcpServer engine;
    QTcpSocket* engineSide = nullptr;
    QByteArray heard;

    // The route playback's comment is not the own beacon's.
    void start(const std::string& position, const std::string& more = "") {
        ASSERT_TRUE(engine.listen(QHostAddress::LocalHost));
        home.write("velmora.ini",
                   "CALLSIGN=AB1CD-9\r\nENGINE_KIND=KISS\r\n"
                   "AGW_WINSOCK_IP=127.0.0.1\r\nAGW_WINSOCK_PORT=" +
                       std::to_string(engine.serverPort()) +
                       "\r\nBEACON_INTERVAL=2\r\nBEACON_COMMENT=Tracking Without a GPS\r\n"
                       "MY_COMMENT=On the hill\r\nMY_PHG=5132\r\n"
                       "MAPS_DIR=" +
                       home.path().string() + "\r\nPOSITION_BEACON_MINUTES=10\r\n" + position +
                       more);
        window.MDIForm_Load();
        clock.ticking = false;
        clock.linkUpTime = clock.time;
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine.hasPendingConnections(); }));
        engineSide = engine.nextPendingConnection();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window.session().link().linkStatus().state == LinkState::Connected; }));
    }

    void checkAt(int secondsAfterLinkUp) {
        LocalDateTime minute = clock.linkUpTime;
        const int total = minute.second + secondsAfterLinkUp;
        minute.second = 0;
        clock.time = addMinutes(minute, total / 60);
        clock.time.second = total % 60;
        window.session().positionBeacon().check();
    }

    void mark(const std::string& text) { ASSERT_TRUE(window.session().link().SendAGW(text)); }

    // The beacons and marks the engine got, in order, once `count` of them have come.
    std::vector<std::string> received(std::size_t count) {
        std::vector<std::string> texts;
        const auto scan = [&] {
            heard += engineSide->readAll();
            texts.clear();
            for (qsizetype at = 0;;) {
                const qsizetype beacon = heard.indexOf(kBeacon, at);
                const qsizetype marked = heard.indexOf("<mark", at);
                if (beacon < 0 && marked < 0) {
                    break;
                }
                const bool isBeacon = marked < 0 || (beacon >= 0 && beacon < marked);
                texts.emplace_back(isBeacon ? "beacon" : "mark");
                at = (isBeacon ? beacon : marked) + 1;
            }
            return texts.size() >= count;
        };
        EXPECT_TRUE(QTest::qWaitFor(scan));
        return texts;
    }
};

// 30 s after the link comes up, then every POSITION_BEACON_MINUTES=; a mark sent through the
// link between the checks shows that no beacon went early.
TEST_F(PositionBeaconWindowTest, BeaconsThirtySecondsAfterLinkUpThenEveryInterval) {
    start("MY_LAT=49.5\r\nMY_LON=-72.75\r\n");
    checkAt(29);
    mark("<mark>");
    checkAt(30);
    checkAt(31);
    checkAt(30 + 599);
    mark("<mark>");
    checkAt(30 + 600);
    mark("<mark>");
    EXPECT_THAT(received(5), ElementsAre("mark", "beacon", "mark", "beacon", "mark"));
}

// A playing route holds the beacon; it goes 30 s after the playback stops.
TEST_F(PositionBeaconWindowTest, APlayingRouteHoldsTheBeaconUntilThirtySecondsAfterItStops) {
    start("MY_LAT=49.5\r\nMY_LON=-72.75\r\n");
    window.groups().routeWindows().sendRouteToForm4(
        routeOf({waypoint(51.5, -0.125, 0, "Ash"), waypoint(51.6, -0.2, 5, "Bay")}),
        RouteWindows::Hide::saveButton);
    Form4* route = window.groups().routeWindows().routeWindow();
    ASSERT_NE(route, nullptr);
    route->play();
    checkAt(40);
    mark("<mark>");
    route->stop();
    checkAt(41);
    checkAt(70);
    mark("<mark>");
    checkAt(71);
    mark("<mark>");
    EXPECT_THAT(received(4), ElementsAre("mark", "mark", "beacon", "mark"));
}

// A Setup OK that leaves the engine as it was keeps its connection, so the beacon keeps its
// time; one that names another engine port connects anew.
TEST_F(PositionBeaconWindowTest, SetupOkKeepsTheEngineAndTheBeaconTimeUnlessTheEngineChanges) {
    start("MY_LAT=49.5\r\nMY_LON=-72.75\r\n");
    checkAt(30);
    const auto setupOk = [&](const QString& port) {
        window.findChild<QAction*>("menuSetup")->trigger();
        auto* form = window.findChild<Form6*>("Form6");
        form->findChild<QLineEdit*>("MyComment")->setText("On the hill");
        form->findChild<QLineEdit*>("Text4")->setText("Another route comment");
        form->findChild<QLineEdit*>("Text8")->setText(port);
        form->findChild<QPushButton*>("Command1")->click();
    };
    setupOk(QString::number(engine.serverPort()));
    checkAt(60);
    mark("<mark>");
    checkAt(90);
    mark("<mark>");
    EXPECT_THAT(received(3), ElementsAre("beacon", "mark", "mark"));
    EXPECT_EQ(engineSide->state(), QAbstractSocket::ConnectedState);
    EXPECT_FALSE(engine.hasPendingConnections());

    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost));
    setupOk(QString::number(other.serverPort()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.hasPendingConnections(); }));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return engineSide->state() == QAbstractSocket::UnconnectedState; }));
}

// A login the server verified, with sending on, tells the server where the station is: the same
// beacon goes there too, 30 s after the server lets the station send.
TEST_F(PositionBeaconWindowTest, AVerifiedInternetLinkGetsTheBeaconToo) {
    QTcpServer internet;
    ASSERT_TRUE(internet.listen(QHostAddress::LocalHost));
    start("MY_LAT=49.5\r\nMY_LON=-72.75\r\n",
          "APRS_IS=ON\r\nAPRS_IS_SERVER=127.0.0.1:" + std::to_string(internet.serverPort()) +
              "\r\nAPRS_IS_PASSCODE=" + std::to_string(aprsIsPasscode("AB1CD")) + "\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return internet.hasPendingConnections(); }));
    QTcpSocket* server = internet.nextPendingConnection();
    std::string said;
    const auto saidLine = [&](const std::string& text) {
        return QTest::qWaitFor([&] {
            said += server->readAll().toStdString();
            return said.find(text) != std::string::npos;
        });
    };
    ASSERT_TRUE(saidLine("\r\n")); // the login
    server->write("# logresp AB1CD-9 verified, server T2TEST\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.session().internetLink().maySend(); }));
    checkAt(0);
    checkAt(30);
    EXPECT_TRUE(saidLine(std::string("AB1CD-9>APZVLM,TCPIP*:") + kBeacon + "\r\n")) << said;
    EXPECT_THAT(received(1), ElementsAre("beacon"));
}

TEST_F(PositionBeaconWindowTest, BeaconNowSendsOneBeaconAtOnce) {
    start("MY_LAT=49.5\r\nMY_LON=-72.75\r\n");
    QAction* beaconNow = window.findChild<QAction*>("menuBeaconNow");
    ASSERT_NE(beaconNow, nullptr);
    EXPECT_EQ(beaconNow->text(), "&Beacon Now");
    beaconNow->trigger();
    mark("<mark>");
    EXPECT_THAT(received(2), ElementsAre("beacon", "mark"));
}

TEST_F(PositionBeaconWindowTest, BeaconNowWithoutAPositionSendsNothingAndSaysWhy) {
    start("MY_LAT=49.5\r\n");
    window.findChild<QAction*>("menuBeaconNow")->trigger();
    mark("<mark>");
    checkAt(30); // the schedule has nothing to send either
    mark("<mark>");
    EXPECT_THAT(received(2), ElementsAre("mark", "mark"));
    const QString line = window.statusBar()->findChild<QLabel*>(QStringLiteral("Label1"))->text();
    EXPECT_EQ(line.toStdString(), StationSession::kNoPositionNote);
}

} // namespace
} // namespace velmora::testing
