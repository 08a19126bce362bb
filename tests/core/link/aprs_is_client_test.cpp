// The APRS-IS client on a fake socket and clock: the login and its answer, packets and
// keepalives, a server gone silent, and sending only while verified.
#include "core/link/aprs_is_client.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A fake socket and clock. Opens always succeed, writes are recorded, and each timer is stored as
// an absolute due time on the fake clock instead of running.
class FakeTransport : public AprsIsTransport {
public:
    // Set after the client exists, so advance can call back into it.
    AprsIsClient* client = nullptr;
    int opened = 0;
    bool open_ = false;
    std::string written;
    milliseconds now{0};
    std::optional<milliseconds> timer;
    std::optional<milliseconds> silenceTimer;

    bool open(const AprsIsServerAddress&) override {
        ++opened;
        open_ = true;
        return true;
    }
    void close() override { open_ = false; }
    // Bytes are recorded even while closed, but the write then reports failure.
    bool write(const std::string& bytes) override {
        written += bytes;
        return open_;
    }
    void startTimer(milliseconds delay) override { timer = now + delay; }
    void stopTimer() override { timer.reset(); }
    void startSilenceTimer(milliseconds delay) override { silenceTimer = now + delay; }
    void stopSilenceTimer() override { silenceTimer.reset(); }
    milliseconds steadyNow() const override { return now; }

    // Moves the clock on, firing each timer when its time comes.
    void advance(milliseconds by) {
        const milliseconds end = now + by;
        for (;;) {
            // The earlier of the two timers fires first; on a tie the supervisor timer wins.
            const bool supervisorFirst = timer && (!silenceTimer || *timer <= *silenceTimer);
            std::optional<milliseconds>& next = supervisorFirst ? timer : silenceTimer;
            if (!next || *next > end) {
                break;
            }
            now = *next;
            // Reset before the callback, so a callback that restarts this timer is not wiped out.
            // The loop then looks again, so timers set during the window still fire within it.
            next.reset();
            if (supervisorFirst) {
                client->timerFired();
            } else {
                client->silenceTimerFired();
            }
        }
        // The clock ends at the target even when no timer was due.
        now = end;
    }
};

// Holds a client wired to a FakeTransport, collecting received packet lines and link notices; the
// middle callback is left null.
struct ClientRig {
    FakeTransport transport;
    std::vector<std::string> packets;
    std::vector<LinkNotice> notices;
    AprsIsClient client{transport,
                        {[this](const std::string& line) { packets.push_back(line); }, nullptr,
                         [this](LinkNotice notice) { notices.push_back(notice); }}};

    // Gives the transport its client pointer, which advance needs for timer callbacks.
    ClientRig() { transport.client = &client; }

    // Runs the whole login: start opens, connected sends the login, then a banner comment and the
    // given answer arrive.
    void logIn(const std::string& answer) {
        client.start({"127.0.0.1", 14580}, "user AB1CD pass 18403 vers Velmora 0.1.0\r\n");
        client.connected();
        client.received("# test server\r\n" + answer + "\r\n");
    }
};

TEST(AprsIsClient, LogsInAndIsUpOnceTheServerAnswers) {
    ClientRig h;
    h.client.start({"127.0.0.1", 14580}, "user AB1CD pass 18403 vers Velmora 0.1.0\r\n");
    h.client.connected();
    // The login line goes out only on connected, and the state stays AwaitingVersion until the
    // logresp line.
    EXPECT_EQ(h.transport.written, "user AB1CD pass 18403 vers Velmora 0.1.0\r\n");
    EXPECT_EQ(h.client.status().state, LinkState::AwaitingVersion);
    h.client.received("# logresp AB1CD verified, server T2TEST\r\n");
    EXPECT_EQ(h.client.status().state, LinkState::Connected);
    EXPECT_TRUE(h.client.verified());
    EXPECT_EQ(aprsIsIndicator(h.client.status(), "127.0.0.1:14580", h.client.login()),
              "APRS-IS 127.0.0.1:14580: connected, verified (server T2TEST)");
}

TEST(AprsIsClient, PacketsGoOnCommentsAndCutPacketsDoNot) {
    ClientRig h;
    h.logIn("# logresp AB1CD verified, server T2TEST");
    // Comment lines and the 600-byte line, which the line reader cuts, never reach the packet
    // callback. The packets on either side still do.
    h.client.received("AB1CD>APRS,TCPIP*,qAC,T2TEST:>one\r\n# keepalive\r\nEF2GH>APRS:" +
                      std::string(600, 'x') + "\r\nEF2GH>APRS:>two\r\n");
    EXPECT_EQ(h.packets,
              (std::vector<std::string>{"AB1CD>APRS,TCPIP*,qAC,T2TEST:>one", "EF2GH>APRS:>two"}));
}

TEST(AprsIsClient, KeepalivesKeepItUpAndSixtySecondsOfSilenceEndIt) {
    ClientRig h;
    h.logIn("# logresp AB1CD verified, server T2TEST");
    // A keepalive every 20 s for 200 s keeps the silence timer from firing.
    for (int i = 0; i < 10; ++i) {
        h.transport.advance(seconds(20));
        h.client.received("# keepalive\r\n");
    }
    EXPECT_EQ(h.client.status().state, LinkState::Connected);
    EXPECT_TRUE(h.notices.empty());

    // The silence limit is 60 s from the last line: 59 s leaves the link up. One more second drops
    // it, closes the socket and gives a single Lost notice.
    h.transport.advance(seconds(59));
    EXPECT_EQ(h.client.status().state, LinkState::Connected);
    h.transport.advance(seconds(1));
    EXPECT_EQ(h.client.status().state, LinkState::WaitingToRetry);
    EXPECT_FALSE(h.transport.open_);
    EXPECT_EQ(h.notices, std::vector<LinkNotice>{LinkNotice::Lost});

    h.transport.written.clear();
    // The first retry comes one second later and opens a second connection; connecting again
    // resends the same login.
    h.transport.advance(seconds(1)); // the first retry
    EXPECT_EQ(h.transport.opened, 2);
    h.client.connected();
    EXPECT_EQ(h.transport.written, "user AB1CD pass 18403 vers Velmora 0.1.0\r\n");
}

// A server that takes the connection and never answers the login is not shown as connecting: it
// is "logging in" until the answer is overdue, then the link waits ever longer between tries.
TEST(AprsIsClient, ServerThatNeverAnswersTheLoginFails) {
    ClientRig h;
    h.client.start({"127.0.0.1", 14580}, "user AB1CD pass -1 vers Velmora 0.1.0\r\n");
    // The indicator reads "connecting" before connected and "logging in" after it.
    const auto indicator = [&] { return aprsIsIndicator(h.client.status(), "h:1", {}); };
    EXPECT_EQ(indicator(), "APRS-IS h:1: connecting");
    std::vector<int> pauses;
    for (int attempt = 0; attempt < 4; ++attempt) {
        h.client.connected();
        EXPECT_EQ(indicator(), "APRS-IS h:1: logging in");
        // Waiting kAnswerTimeout with no logresp fails the attempt. Each failure doubles the next
        // pause: 1, 2, 4, 8 s.
        h.transport.advance(LinkSupervisor::kAnswerTimeout);
        EXPECT_EQ(h.client.status().state, LinkState::WaitingToRetry);
        pauses.push_back(h.client.status().retrySeconds);
        h.transport.advance(seconds(h.client.status().retrySeconds));
    }
    EXPECT_EQ(pauses, (std::vector<int>{1, 2, 4, 8}));
    // One first open plus four retries makes 5. The NoAnswer notice comes once, not once per
    // failed try.
    EXPECT_EQ(h.transport.opened, 5);
    EXPECT_EQ(h.notices, std::vector<LinkNotice>{LinkNotice::NoAnswer});
}

TEST(AprsIsClient, SendsOnlyWhileVerified) {
    ClientRig verified;
    verified.logIn("# logresp AB1CD verified, server T2TEST");
    verified.transport.written.clear();
    EXPECT_TRUE(verified.client.send("AB1CD>APZVLM,TCPIP*::EF2GH    :hi{1"));
    // send appends CR LF to the packet.
    EXPECT_EQ(verified.transport.written, "AB1CD>APZVLM,TCPIP*::EF2GH    :hi{1\r\n");
}

// Sending needs a passcode of ours and the server's "verified" for our own callsign (any case, the
// same SSID); every other answer receives only and says why.
TEST(AprsIsClient, SendsOnlyWithOurPasscodeVerifiedForOurCallsign) {
    struct Case {
        std::string pass;
        std::string answer;
        bool sends;
        std::string indicator;
        std::string note;
    };
    // The answer's callsign is compared without regard to case but with its SSID, so "AB1CD" does
    // not match a login as AB1CD-9. Pass -1 means no passcode. Each refused case receives only and
    // gives its reason in both the indicator and the note.
    const std::vector<Case> cases = {
        {"18403", "# logresp AB1CD-9 verified, server T2TEST", true,
         "connected, verified (server T2TEST)", "APRS-IS: logged in as AB1CD-9, verified"},
        {"18403", "# logresp ab1cd-9 verified, server T2TEST", true,
         "connected, verified (server T2TEST)", "APRS-IS: logged in as AB1CD-9, verified"},
        {"-1", "# logresp AB1CD-9 verified, server T2TEST", false,
         "connected, receiving only, no passcode (server T2TEST)",
         "APRS-IS: logged in without a passcode: receiving only"},
        {"18403", "# logresp AB1CD-9 unverified, server T2TEST", false,
         "connected, unverified: passcode not accepted (server T2TEST)",
         "APRS-IS: logged in unverified (passcode not accepted): receiving only"},
        {"18403", "# logresp EF2GH verified, server T2TEST", false,
         "connected, unverified: login answered for EF2GH (server T2TEST)",
         "APRS-IS: the server answered the login of EF2GH, not AB1CD-9: receiving only"},
        {"18403", "# logresp AB1CD verified, server T2TEST", false,
         "connected, unverified: login answered for AB1CD (server T2TEST)",
         "APRS-IS: the server answered the login of AB1CD, not AB1CD-9: receiving only"},
    };
    for (const Case& c : cases) {
        ClientRig h;
        h.client.start({"127.0.0.1", 14580},
                       "user AB1CD-9 pass " + c.pass + " vers Velmora 0.1.0\r\n");
        h.client.connected();
        h.client.received(c.answer + "\r\n");
        ASSERT_EQ(h.client.status().state, LinkState::Connected) << c.answer;
        h.transport.written.clear();
        EXPECT_EQ(h.client.send("AB1CD-9>APZVLM,TCPIP*::EF2GH    :ack1"), c.sends) << c.answer;
        EXPECT_EQ(!h.transport.written.empty(), c.sends) << c.answer;
        EXPECT_EQ(h.client.verified(), c.sends) << c.answer;
        EXPECT_EQ(aprsIsIndicator(h.client.status(), "h:1", h.client.login()),
                  "APRS-IS h:1: " + c.indicator)
            << c.pass << " " << c.answer;
        EXPECT_EQ(aprsIsLoginNote(h.client.login(), h.client.loginCallsign()), c.note)
            << c.pass << " " << c.answer;
    }
}

TEST(AprsIsClient, OwnPacketIsMarkedAsFromTheInternet) {
    // The source call is uppercased and the TCPIP* path is added; info holding a line break gives
    // no packet.
    EXPECT_EQ(aprsIsOwnPacket("ab1cd-9", "APZVLM", ":EF2GH    :ack12"),
              "AB1CD-9>APZVLM,TCPIP*::EF2GH    :ack12");
    EXPECT_FALSE(aprsIsOwnPacket("AB1CD", "APZVLM", ">two\r\nlines"));
}

} // namespace
} // namespace velmora
