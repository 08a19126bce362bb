// The link supervisor on a fake clock: losses, refused attempts, silent engines, a flapping
// engine, Setup during a pause and the program ending.
#include "core/link/link_supervisor.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace velmora {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The socket and timer: records attempts, and fires the timer when the fake clock reaches it.
class FakeDriver : public LinkDriver {
public:
    bool refuseToStart = false;
    bool answersRequests = true; // false: an engine without a version request
    int attempts = 0;
    int requests = 0;
    bool open = false;
    milliseconds now{0};
    std::optional<milliseconds> deadline;
    LinkSupervisor* supervisor = nullptr;

    bool openConnection() override {
        ++attempts;
        open = !refuseToStart;
        return open;
    }
    void closeConnection() override { open = false; }
    bool sendConnectRequests() override {
        ++requests;
        return answersRequests;
    }
    void startTimer(milliseconds delay) override { deadline = now + delay; }
    void stopTimer() override { deadline.reset(); }
    milliseconds steadyNow() const override { return now; }

    void advance(milliseconds by) {
        const milliseconds end = now + by;
        while (deadline && *deadline <= end) {
            now = *deadline;
            deadline.reset();
            supervisor->timerFired();
        }
        now = end;
    }
};

struct Harness {
    FakeDriver driver;
    std::vector<std::string> notices;
    std::vector<long> noticeSeconds;
    std::vector<LinkState> states;
    LinkSupervisor supervisor{driver,
                              {[this](const LinkStatus& s) { states.push_back(s.state); },
                               [this](LinkNotice n) {
                                   notices.push_back(n == LinkNotice::Lost ? "lost" : "failed");
                                   noticeSeconds.push_back(
                                       static_cast<long>(driver.now.count() / 1000));
                               }}};
    Harness() { driver.supervisor = &supervisor; }

    // The engine takes the connection and answers the version request.
    void engineAnswers() {
        supervisor.connected();
        supervisor.versionAnswered("1.6");
    }
    // Waits for the next attempt, which the engine takes and answers, and drops the connection
    // `uptime` later. The pause then announced, in seconds.
    int upFor(milliseconds uptime) {
        while (supervisor.status().state != LinkState::Connecting) {
            driver.advance(milliseconds(100));
        }
        engineAnswers();
        driver.advance(uptime);
        supervisor.connectionLost();
        return supervisor.status().retrySeconds;
    }
    // The times of the next `count` attempts when every one is refused at once.
    std::vector<long> refusedAttemptTimes(int count) {
        std::vector<long> times;
        for (int i = 0; i < count; ++i) {
            const int before = driver.attempts;
            supervisor.connectionLost();
            while (driver.attempts == before) {
                driver.advance(milliseconds(100));
            }
            times.push_back(static_cast<long>(driver.now.count() / 1000));
        }
        return times;
    }
};

TEST(LinkSupervisor, RetriesWithGrowingPausesThenEveryThirtySecondsForever) {
    Harness h;
    h.supervisor.start();
    EXPECT_EQ(h.driver.attempts, 1);
    // Seconds from the start: 1, 2, 4, 8, 15, then 30 after the last, each counted from the
    // failure before.
    EXPECT_EQ(h.refusedAttemptTimes(9), (std::vector<long>{1, 3, 7, 15, 30, 60, 90, 120, 150}));
    EXPECT_EQ(h.notices, std::vector<std::string>{"failed"}); // once for the whole outage
    h.engineAnswers();
    EXPECT_EQ(h.supervisor.status().state, LinkState::Connected);
    EXPECT_EQ(h.supervisor.status().version, "1.6");
    EXPECT_FALSE(h.driver.deadline);
}

TEST(LinkSupervisor, ALossStartsANewOutageWithItsOwnNoticeAndPauses) {
    Harness h;
    h.supervisor.start();
    h.engineAnswers();
    EXPECT_EQ(h.driver.requests, 1);
    h.supervisor.connectionLost();
    h.supervisor.connectionLost(); // the socket's error after its disconnect
    EXPECT_EQ(h.supervisor.status().state, LinkState::WaitingToRetry);
    EXPECT_EQ(h.supervisor.status().retrySeconds, 1);
    EXPECT_EQ(h.notices, std::vector<std::string>{"lost"});
    EXPECT_EQ(h.refusedAttemptTimes(2), (std::vector<long>{1, 3}));
    h.driver.advance(milliseconds(4000));
    h.engineAnswers();
    EXPECT_EQ(h.driver.requests, 2);
    h.driver.advance(LinkSupervisor::kNoticePause);
    h.supervisor.connectionLost();
    EXPECT_EQ(h.supervisor.status().retrySeconds, 1); // pauses start again after a success
    EXPECT_EQ(h.notices, (std::vector<std::string>{"lost", "lost"}));
}

// An engine that takes every connection, answers, and drops it after 4 s, twenty times: the
// pauses grow as for refused attempts, a notice comes at the first loss and the next five minutes
// later, the reconnections are counted meanwhile; then an outage that begins within the pause has
// its notice at its first retry after it.
TEST(LinkSupervisor, AFlappingEngineGivesOneNoticeInFiveMinutesAndACount) {
    const std::string a = "127.0.0.1:8000";
    Harness h;
    h.supervisor.start();
    std::vector<int> pauses;
    for (int cycle = 0; cycle < 20; ++cycle) {
        pauses.push_back(h.upFor(seconds(4)));
    }
    EXPECT_EQ(std::vector<int>(pauses.begin(), pauses.begin() + 8),
              (std::vector<int>{1, 2, 4, 8, 15, 30, 30, 30}));
    EXPECT_EQ(h.driver.now, seconds(530)); // the last loss; up at 254 s, 288 s, ... 526 s
    EXPECT_EQ(h.noticeSeconds, (std::vector<long>{4, 326}));
    EXPECT_EQ(h.notices, (std::vector<std::string>{"lost", "lost"}));
    EXPECT_EQ(linkIndicator(h.supervisor.status(), "AGW", a),
              "AGW 127.0.0.1:8000: retrying in 30 s; reconnected 9 times in 5 min");

    h.driver.refuseToStart = true; // retries at 560, 590, 620 and 650 s
    h.driver.advance(seconds(120));
    EXPECT_EQ(h.noticeSeconds, (std::vector<long>{4, 326, 650}));
    EXPECT_EQ(h.notices.back(), "lost");

    h.driver.refuseToStart = false; // back for good at 680 s
    h.driver.advance(seconds(30));
    h.engineAnswers();
    EXPECT_EQ(h.supervisor.status().reconnections, 6);
    h.driver.advance(LinkSupervisor::kReconnectSpan);
    EXPECT_EQ(h.states.back(), LinkState::Connected);
    EXPECT_EQ(linkIndicator(h.supervisor.status(), "AGW", a),
              "AGW 127.0.0.1:8000: connected, version 1.6");
    EXPECT_FALSE(h.driver.deadline);
    EXPECT_EQ(h.notices.size(), 3u);
}

// A login or version answer is not enough to start the pauses again from one second: the
// connection must have stayed up a minute.
TEST(LinkSupervisor, PausesStartAgainOnlyAfterTheConnectionStayedUpAMinute) {
    struct Case {
        std::string name;
        std::vector<int> uptimes; // seconds up after each answer
        std::vector<int> pauses;  // seconds to the next attempt after each drop
    };
    const std::vector<Case> cases = {
        {"dropped at once after every answer", {0, 0, 0, 0, 0, 0, 0}, {1, 2, 4, 8, 15, 30, 30}},
        {"up just under a minute", {0, 0, 0, 59, 0}, {1, 2, 4, 8, 15}},
        {"up a minute", {0, 0, 0, 60, 0, 0}, {1, 2, 4, 1, 2, 4}},
        {"up long, then dropped at once", {600, 0, 0}, {1, 2, 4}},
    };
    for (const Case& c : cases) {
        Harness h;
        h.supervisor.start();
        std::vector<int> pauses;
        for (const int uptime : c.uptimes) {
            pauses.push_back(h.upFor(seconds(uptime)));
        }
        EXPECT_EQ(pauses, c.pauses) << c.name;
    }
}

// A server that takes the login and closes at once is tried at 0, 1, 3, 7, 15, 30 and 60 s.
TEST(LinkSupervisor, APeerThatDropsEveryLoginAtOnceIsTriedSevenTimesAMinute) {
    Harness h;
    h.supervisor.start();
    while (h.driver.now < seconds(60)) {
        h.upFor(seconds(0));
    }
    EXPECT_EQ(h.driver.attempts, 7);
    EXPECT_EQ(h.driver.now, seconds(60));
}

TEST(LinkSupervisor, AnEngineThatDoesNotAnswerWithinTenSecondsIsAFailedAttempt) {
    Harness h;
    h.supervisor.start();
    h.supervisor.connected();
    h.driver.advance(milliseconds(9999));
    EXPECT_EQ(h.supervisor.status().state, LinkState::AwaitingVersion);
    h.driver.advance(milliseconds(1));
    EXPECT_EQ(h.supervisor.status().state, LinkState::WaitingToRetry);
    EXPECT_FALSE(h.driver.open);
    EXPECT_EQ(h.notices, std::vector<std::string>{"failed"});
    h.supervisor.versionAnswered("1.6"); // too late: ignored
    EXPECT_EQ(h.supervisor.status().state, LinkState::WaitingToRetry);
    h.driver.advance(milliseconds(1000));
    EXPECT_EQ(h.driver.attempts, 2);
}

TEST(LinkSupervisor, AnEngineWithoutAVersionRequestIsConnectedWhenItTakesTheConnection) {
    Harness h;
    h.driver.answersRequests = false;
    h.supervisor.start();
    h.supervisor.connected();
    EXPECT_EQ(h.supervisor.status().state, LinkState::Connected);
    EXPECT_EQ(h.supervisor.status().version, "");
    h.driver.advance(milliseconds(60000)); // nothing to wait for
    EXPECT_EQ(h.supervisor.status().state, LinkState::Connected);
    h.supervisor.connectionLost();
    EXPECT_EQ(h.notices, std::vector<std::string>{"lost"});
}

TEST(LinkSupervisor, AnAttemptThatCannotStartOrHangsFails) {
    Harness h;
    h.driver.refuseToStart = true;
    h.supervisor.start();
    EXPECT_EQ(h.supervisor.status().state, LinkState::WaitingToRetry);
    h.driver.refuseToStart = false;
    h.driver.advance(milliseconds(1000));
    EXPECT_EQ(h.supervisor.status().state, LinkState::Connecting);
    h.driver.advance(milliseconds(10000)); // never connected
    EXPECT_EQ(h.supervisor.status().state, LinkState::WaitingToRetry);
    EXPECT_EQ(h.supervisor.status().retrySeconds, 2);
    EXPECT_EQ(h.notices, std::vector<std::string>{"failed"});
}

TEST(LinkSupervisor, SetupDuringAPauseConnectsAtOnceAndTheEndStopsForGood) {
    Harness h;
    h.supervisor.start();
    h.refusedAttemptTimes(4);
    h.supervisor.connectionLost();
    EXPECT_EQ(h.supervisor.status().retrySeconds, 15);
    h.supervisor.start(); // Setup OK: a new engine, tried now, a fresh outage
    EXPECT_EQ(h.driver.attempts, 6);
    h.supervisor.connectionLost();
    EXPECT_EQ(h.supervisor.status().retrySeconds, 1);
    EXPECT_EQ(h.notices, (std::vector<std::string>{"failed", "failed"}));
    h.supervisor.stop(); // the program ends
    EXPECT_EQ(h.supervisor.status().state, LinkState::Off);
    EXPECT_FALSE(h.driver.deadline);
    h.supervisor.connectionLost();
    h.driver.advance(milliseconds(120000));
    EXPECT_EQ(h.driver.attempts, 6);
}

TEST(LinkSupervisor, TextsTellTheState) {
    const std::string a = "127.0.0.1:8000";
    const std::vector<std::tuple<LinkStatus, std::string, std::string>> cases = {
        {{LinkState::Connected, 0, "1.6"},
         "Connected to AGW System at 127.0.0.1:8000",
         "AGW 127.0.0.1:8000: connected, version 1.6"},
        {{LinkState::WaitingToRetry, 4, "", 0, true},
         "AGW System lost; retrying in 4 s",
         "AGW 127.0.0.1:8000: retrying in 4 s"},
        {{LinkState::WaitingToRetry, 2, ""},
         "Could not reach AGW System at 127.0.0.1:8000; retrying in 2 s",
         "AGW 127.0.0.1:8000: retrying in 2 s"},
        {{LinkState::AwaitingVersion, 0, ""},
         "Connecting to AGW System at 127.0.0.1:8000",
         "AGW 127.0.0.1:8000: connecting"},
        {{LinkState::Off, 0, ""}, "AGW System not connected", "AGW 127.0.0.1:8000: off"},
        {{LinkState::Connected, 0, "", 1},
         "Connected to AGW System at 127.0.0.1:8000",
         "AGW 127.0.0.1:8000: connected; reconnected once in 5 min"},
    };
    for (const auto& [status, line, indicator] : cases) {
        EXPECT_EQ(linkStatusLine(status, "AGW System", a), line);
        EXPECT_EQ(linkIndicator(status, "AGW", a), indicator);
    }
}

} // namespace
} // namespace velmora
