// The main window with the internet source on, against an in-process APRS-IS server: the login,
// stations heard through the internet, acks there only while verified, and a server that closes.
#include "app/main_window_fixture.h"
#include "core/station/station_context.h"
#include "gui/app/program_version.h"
#include "gui/link/aprs_is_link.h"
#include "gui/lists/traffic_window.h"

#include <QAbstractItemModel>
#include <QListView>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

namespace velmora::testing {
namespace {

// Listens on a free local port and plays the server's side of one connection at a time.
class FakeAprsIsServer {
public:
    // Port 0 gives a free local port; each test reads it back through port().
    FakeAprsIsServer() { server_.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return server_.serverPort(); }

    // Drops the earlier connection and what it sent, then waits for a new connection. This is how
    // a reconnect is awaited.
    bool waitForClient() {
        client_.reset();
        received_.clear();
        return QTest::qWaitFor([&] {
            if (server_.hasPendingConnections()) {
                client_.reset(server_.nextPendingConnection());
            }
            return client_ != nullptr;
        });
    }
    // The lines the client has sent, once there are `count` of them.
    std::string lines(int count) {
        // The wait's result is discarded, so after a timeout this returns whatever did arrive.
        // Each "\r\n" line counts once, through its '\n'.
        static_cast<void>(QTest::qWaitFor([&] {
            received_ += client_->readAll().toStdString();
            return std::count(received_.begin(), received_.end(), '\n') >= count;
        }));
        return received_;
    }
    void send(const std::string& line) {
        const std::string bytes = line + "\r\n";
        client_->write(bytes.data(), static_cast<qint64>(bytes.size()));
        client_->flush();
    }
    // Closes from the server's end, which the program sees as a lost connection.
    void closeClient() { client_->close(); }
    // Everything the client has sent so far, with what is already on its way to us: once the
    // client's socket has handed its bytes to the local connection, they can be read at once.
    std::string linesArrived() {
        // readAll empties what is already buffered, and waitForReadyRead(0) checks for more
        // without blocking. The loop stops as soon as nothing more is ready.
        do {
            received_ += client_->readAll().toStdString();
        } while (client_->waitForReadyRead(0));
        return received_;
    }

private:
    QTcpServer server_;
    std::unique_ptr<QTcpSocket> client_;
    std::string received_;
};

class InternetSourceTest : public MainWindowTest {
protected:
    // One server for the fixture; the looping tests make their own for each round.
    FakeAprsIsServer server;

    // The config must be written before MDIForm_Load, which reads it and connects. An ASSERT
    // failing inside this helper returns only from the helper.
    void start(const std::string& passcode) {
        writeConfig("CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=1\r\nAPRS_IS=ON\r\n"
                    "APRS_IS_SERVER=127.0.0.1:" +
                    std::to_string(server.port()) + "\r\nAPRS_IS_PASSCODE=" + passcode + "\r\n");
        window.MDIForm_Load();
        ASSERT_TRUE(server.waitForClient());
    }
    QString indicator() {
        // Looks the label up by object name; the test assumes it exists.
        return window.findChild<QLabel*>(QStringLiteral("internetIndicator"))->text();
    }
    std::string pathOf(const std::string& callsign) {
        const StationTable& stations = window.session().station().stations();
        const StationSlot slot = stations.findStation(callsign);
        // Stands for a callsign that is not in the table, so heard() can tell when the station
        // appears.
        return slot.found ? stations[slot.index].path : "(not heard)";
    }
    bool heard(const std::string& callsign) {
        return QTest::qWaitFor([&] { return pathOf(callsign) != "(not heard)"; });
    }
};

TEST_F(InternetSourceTest, LogsInAndHearsStationsThroughTheInternet) {
    start("12960");
    // The login line: callsign, passcode, program name and version, and the filter, ended by CRLF.
    EXPECT_EQ(server.lines(1), "user NOCALL-9 pass 12960 vers Velmora " +
                                   programVersion().toStdString() + " filter t/m\r\n");
    server.send("# logresp NOCALL-9 verified, server T2TEST");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.session().internetLink().verified(); }));
    EXPECT_EQ(indicator(), QStringLiteral("APRS-IS 127.0.0.1:%1: connected, verified (server "
                                          "T2TEST)")
                               .arg(server.port()));

    server.send("AB1CD-9>APRS,WIDE1-1,qAR,IG1:!5130.12N/00007.45W-Test");
    ASSERT_TRUE(heard("AB1CD-9"));
    // A station heard through the internet gets the path TCPIP*, not the path in the packet.
    EXPECT_EQ(pathOf("AB1CD-9"), "TCPIP*");
    action("menuTraffic")->trigger();
    QAbstractItemModel* traffic = window.groups().trafficWindows().window()->view()->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return traffic->rowCount() == 1; }));
    // The traffic line marks the packet as IS and keeps its own header.
    EXPECT_THAT(traffic->index(0, 0).data().toString().toStdString(),
                ::testing::HasSubstr(" IS AB1CD-9>APRS,WIDE1-1,qAR,IG1 position "));
    // The passcode never reaches the status line.
    EXPECT_FALSE(statusLine().contains(QStringLiteral("12960")));
}

TEST_F(InternetSourceTest, MessageIsAckedThroughTheInternetOnlyWhenVerified) {
    // Each round uses its own server and reloads the window, once verified and once unverified.
    for (const bool verified : {true, false}) {
        FakeAprsIsServer own;
        writeConfig("CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=1\r\nAPRS_IS=ON\r\n"
                    "APRS_IS_SERVER=127.0.0.1:" +
                    std::to_string(own.port()) + "\r\nAPRS_IS_PASSCODE=12960\r\n");
        window.MDIForm_Load();
        ASSERT_TRUE(own.waitForClient());
        // Waits for the login line. It stays in received_, so an unverified round expects exactly
        // one line in total.
        own.lines(1);
        own.send(std::string("# logresp NOCALL-9 ") + (verified ? "verified" : "unverified") +
                 ", server T2TEST");
        // A message to our callsign with id 12; a verified login answers it with ack12.
        own.send("AB1CD-9>APRS,TCPIP*,qAC,T2TEST::NOCALL-9 :Hello{12");
        const std::string after = verified ? "after verified" : "after unverified";
        // Sent after the message as a marker. Once station 0's status equals it, the message
        // before it has been handled.
        own.send("AB1CD-9>APRS,TCPIP*,qAC,T2TEST:>" + after);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window.session().station().stations()[0].status == after; }));
        // What it wrote while handling them is there once its socket has nothing left to send.
        const auto* program = window.session().internetLink().findChild<QTcpSocket*>();
        ASSERT_NE(program, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return program->bytesToWrite() == 0; }, 20000));
        const std::string sent = own.linesArrived();
        if (verified) {
            EXPECT_THAT(sent,
                        ::testing::HasSubstr("\r\nNOCALL-9>APZVLM,TCPIP*::AB1CD-9  :ack12\r\n"));
        } else {
            // Only the login line: nothing was sent back while unverified.
            EXPECT_EQ(std::count(sent.begin(), sent.end(), '\n'), 1) << sent;
        }
    }
}

// Sending needs our passcode and the server's "verified" for our own callsign; the status line
// says what the login allows.
TEST_F(InternetSourceTest, OnlyOurVerifiedLoginMaySendAndTheStatusLineSaysWhy) {
    struct Case {
        std::string passcode;
        std::string answer;
        bool maySend;
        std::string note;
    };
    const std::vector<Case> cases = {
        {"12960", "NOCALL-9 verified", true, "APRS-IS: logged in as NOCALL-9, verified"},
        {"12960", "nocall-9 verified", true, "APRS-IS: logged in as NOCALL-9, verified"},
        {"", "NOCALL-9 verified", false, "APRS-IS: logged in without a passcode: receiving only"},
        {"12345", "NOCALL-9 unverified", false,
         "APRS-IS: logged in unverified (passcode not accepted): receiving only"},
        {"12960", "AB1CD verified", false,
         "APRS-IS: the server answered the login of AB1CD, not NOCALL-9: receiving only"},
    };
    for (const Case& c : cases) {
        FakeAprsIsServer own;
        writeConfig("CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=1\r\nAPRS_IS=ON\r\nAPRS_IS_SEND=ON\r\n"
                    "APRS_IS_SERVER=127.0.0.1:" +
                    std::to_string(own.port()) + "\r\nAPRS_IS_PASSCODE=" + c.passcode + "\r\n");
        window.MDIForm_Load();
        // Spies from before the login answer, so the count covers this login only.
        QSignalSpy notes(&window.session().internetLink(), &AprsIsLink::statusText);
        ASSERT_TRUE(own.waitForClient());
        own.lines(1);
        own.send("# logresp " + c.answer + ", server T2TEST");
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return window.session().internetLink().linkStatus().state == LinkState::Connected;
        })) << c.answer;
        EXPECT_EQ(window.session().internetLink().maySend(), c.maySend)
            << c.passcode << " " << c.answer;
        // Exactly one note for each login.
        ASSERT_EQ(notes.count(), 1) << c.answer;
        EXPECT_EQ(notes.at(0).at(0).toString().toStdString(), c.note) << c.answer;
    }
}

TEST_F(InternetSourceTest, ServerThatClosesIsReconnectedWithOneNotice) {
    // Set up before start so the login note is caught as well.
    QSignalSpy notes(&window.session().internetLink(), &AprsIsLink::statusText);
    start("");
    // An empty passcode is sent as -1.
    EXPECT_THAT(server.lines(1), ::testing::HasSubstr(" pass -1 "));
    server.send("# logresp NOCALL-9 unverified, server T2TEST");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return window.session().internetLink().linkStatus().state == LinkState::Connected;
    }));
    server.closeClient();
    // waitForClient drops the old socket and waits for the program to reconnect.
    ASSERT_TRUE(server.waitForClient()); // after the first pause, a second
    EXPECT_THAT(server.lines(1), ::testing::HasSubstr("user NOCALL-9 pass -1 "));
    const QString lost =
        QStringLiteral("APRS-IS 127.0.0.1:%1: connection lost; trying again").arg(server.port());
    // The login note and the loss note; the second login has had no answer yet.
    ASSERT_EQ(notes.count(), 2);
    EXPECT_EQ(notes.at(0).at(0).toString(),
              QStringLiteral("APRS-IS: logged in without a passcode: receiving only"));
    EXPECT_EQ(notes.at(1).at(0).toString(), lost);
    // The login's note is still up; the user clicks it away and the loss's follows.
    QTest::mouseClick(window.statusBar()->findChild<QLabel*>(QStringLiteral("Label1")),
                      Qt::LeftButton);
    EXPECT_EQ(statusLine(), lost);
}

} // namespace
} // namespace velmora::testing
