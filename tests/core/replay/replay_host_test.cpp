// The replay's pace over its clients on a fake monotonic clock: the play waits while nobody
// monitors, and a client that does not read is dropped while the others go on.
#include "core/link/agw_frame.h"
#include "core/link/agw_stream.h"
#include "core/replay/replay_host.h"
#include "support/fakes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

class FakeMonotonicClock : public MonotonicClock {
public:
    double now = 0;
    double seconds() const override { return now; }
};

std::string agwRequest(char kind) {
    return *writeAgwFrame(0, kind, "", "", "");
}

// Played in a loop: with --speed 64, a packet every 1/64 s.
const std::vector<TrafficEntry> kTraffic = {
    {0, "AB1CD-9>APRS,WIDE1-1:!5130.12N/00007.45W-" + std::string(200, 'c'), 1},
    {1, "EF2GH>APRS:>" + std::string(200, 's'), 2}};

// A client that takes everything waiting for it, as fast as it comes.
struct Reader {
    ReplayClientId id = 0;
    AgwStreamReader stream;

    // The monitor frames taken now.
    std::size_t take(ReplayHost& host) {
        const std::string_view bytes = host.unsent(id);
        stream.append(bytes);
        host.sent(id, bytes.size());
        std::size_t heard = 0;
        for (auto result = stream.next(); result.status == AgwParseStatus::Complete;
             result = stream.next()) {
            heard += result.frame.kind == 'U' ? 1 : 0;
        }
        return heard;
    }
};

class ReplayHostTest : public ::testing::Test {
protected:
    ReplayHost makeHost(double speed) {
        return ReplayHost(wallClock, clock, TrafficPlayer(kTraffic, speed, true));
    }

    testing::FakeClock wallClock;
    FakeMonotonicClock clock;
};

struct LaggardCase {
    const char* play;
    double speed;
    double step; // seconds between ticks
    std::size_t heardPerStep;
    double droppedBy; // seconds after the play started
    const char* reason;
};

TEST_F(ReplayHostTest, AClientThatDoesNotReadIsDroppedWhileTheReaderGoesOnAtFullSpeed) {
    const LaggardCase cases[] = {
        {"fast, ticks close together", 0, 1.0 / 1024, kReplayBatch, 2, "over 8 MiB wait for it"},
        {"fast, ticks far apart", 0, 1.0 / 16, kReplayBatch, 5 + 1.0 / 16,
         "it took none of it for 5 s"},
        {"timed", 64, 1.0 / 64, 1, 5 + 1.0 / 64, "it took none of it for 5 s"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.play);
        clock.now = 0;
        ReplayHost host = makeHost(test.speed);
        Reader reader{*host.connect(), {}};
        const auto stalled = *host.connect();
        ASSERT_TRUE(host.receive(reader.id, agwRequest('m')));
        ASSERT_TRUE(host.receive(stalled, agwRequest('m')));

        std::optional<double> droppedAt;
        int stepsAfterDrop = 0;
        for (int step = 0; stepsAfterDrop < 100 && clock.now < 10; ++step) {
            clock.now = step * test.step;
            for (const auto& drop : host.tick()) {
                EXPECT_EQ(drop.id, stalled);
                EXPECT_NE(drop.reason.find(test.reason), std::string::npos) << drop.reason;
                droppedAt = clock.now;
            }
            stepsAfterDrop += droppedAt ? 1 : 0;
            // Every packet due, every tick, before the drop as after it.
            ASSERT_EQ(reader.take(host), test.heardPerStep) << "at " << clock.now;
            ASSERT_LE(host.unsent(stalled).size(), kReplayMaxBacklog);
        }
        ASSERT_TRUE(droppedAt);
        EXPECT_LE(*droppedAt, test.droppedBy);
        EXPECT_EQ(host.clientCount(), 1u);
    }
}

TEST_F(ReplayHostTest, TimedPlayWaitsWhereItIsWhileNoClientMonitors) {
    ReplayHost host = makeHost(1);
    EXPECT_FALSE(host.idleSeconds());
    Reader reader{*host.connect(), {}};
    clock.now = 100;
    EXPECT_TRUE(host.tick().empty());
    EXPECT_FALSE(host.idleSeconds());
    EXPECT_TRUE(host.unsent(reader.id).empty());

    ASSERT_TRUE(host.receive(reader.id, agwRequest('m')));
    EXPECT_EQ(host.idleSeconds(), 0.0);
    host.tick();
    EXPECT_EQ(reader.take(host), 1u);
    EXPECT_EQ(host.idleSeconds(), 1.0);
    clock.now += 0.5;
    host.tick();
    EXPECT_EQ(reader.take(host), 0u);
    EXPECT_EQ(host.idleSeconds(), 0.5);

    ASSERT_TRUE(host.receive(reader.id, agwRequest('m')));
    EXPECT_FALSE(host.idleSeconds());
    clock.now += 1000;
    host.tick();
    EXPECT_EQ(reader.take(host), 0u);
    ASSERT_TRUE(host.receive(reader.id, agwRequest('m')));
    EXPECT_EQ(host.idleSeconds(), 0.5);
    clock.now += 0.5;
    host.tick();
    EXPECT_EQ(reader.take(host), 1u);
}

TEST_F(ReplayHostTest, FastPlayWaitsForItsQuickestReaderAndNotAtAllWithoutOne) {
    ReplayHost host = makeHost(0);
    Reader reader{*host.connect(), {}};
    EXPECT_FALSE(host.idleSeconds());
    ASSERT_TRUE(host.receive(reader.id, agwRequest('m')));
    EXPECT_EQ(host.idleSeconds(), 0.0);

    // Unread, what waits grows to the fast backlog, and no further: the host waits for the
    // socket, or for the time to drop the client.
    for (int i = 0; i < 1000; ++i) {
        host.tick();
    }
    const std::size_t waiting = host.unsent(reader.id).size();
    EXPECT_GE(waiting, kReplayFastBacklog);
    EXPECT_LT(waiting, 2 * kReplayFastBacklog);
    EXPECT_EQ(host.idleSeconds(), kReplayStallSeconds);
    clock.now = 1;
    EXPECT_EQ(host.idleSeconds(), kReplayStallSeconds - 1);
    EXPECT_GT(reader.take(host), 0u);
    EXPECT_EQ(host.idleSeconds(), 0.0);

    ASSERT_TRUE(host.receive(reader.id, agwRequest('m')));
    EXPECT_FALSE(host.idleSeconds());
    host.tick();
    EXPECT_EQ(reader.take(host), 0u);
}

} // namespace
} // namespace velmora
