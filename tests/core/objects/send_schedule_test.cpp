#include "core/objects/send_schedule.h"

#include <gtest/gtest.h>
#include <vector>

namespace velmora {
namespace {

enum class Event { Change, Kill };

struct ScheduleCase {
    long long regularSeconds;
    std::vector<std::pair<long long, Event>> events; // at their seconds, in order
    long long until;
    std::vector<long long> sendings;
};

// Every second up to `until`: the events of that second, then a sending when one is due.
std::vector<long long> sendTimes(const ScheduleCase& c) {
    ObjectSendSchedule schedule(c.regularSeconds);
    std::vector<long long> times;
    auto event = c.events.begin();
    for (long long now = 0; now <= c.until; ++now) {
        for (; event != c.events.end() && event->first == now; ++event) {
            event->second == Event::Change ? schedule.changed(now) : schedule.killed(now);
        }
        if (schedule.due(now)) {
            times.push_back(now);
            schedule.sent(now);
        }
    }
    return times;
}

class Schedule : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(Schedule, SendsAtTheseTimes) {
    EXPECT_EQ(sendTimes(GetParam()), GetParam().sendings);
}

INSTANTIATE_TEST_SUITE_P(
    Decay, Schedule,
    ::testing::Values(
        // at once, after 30 s, the interval doubling up to the regular 10 minutes
        ScheduleCase{600, {{0, Event::Change}}, 3000, {0, 30, 90, 210, 450, 930, 1530, 2130, 2730}},
        // a regular rate below the doubling's reach caps it
        ScheduleCase{120, {{0, Event::Change}}, 500, {0, 30, 90, 210, 330, 450}},
        // and one below the first repeat is the repeat
        ScheduleCase{20, {{0, Event::Change}}, 70, {0, 20, 40, 60}},
        // no regular rate: each change once
        ScheduleCase{0, {{0, Event::Change}, {500, Event::Change}}, 3000, {0, 500}},
        // a change restarts the decay
        ScheduleCase{
            600, {{0, Event::Change}, {100, Event::Change}}, 500, {0, 30, 90, 100, 130, 190, 310}},
        // killed: at once and three more times, decaying, then no more
        ScheduleCase{600, {{0, Event::Change}, {40, Event::Kill}}, 5000, {0, 30, 40, 70, 130, 250}},
        ScheduleCase{0, {{0, Event::Change}, {40, Event::Kill}}, 5000, {0, 40, 70, 130, 250}},
        ScheduleCase{
            60, {{0, Event::Change}, {45, Event::Kill}}, 5000, {0, 30, 45, 75, 135, 195}}));

TEST(Schedule, HasNoNextSendingOnceTheKillRepeatsAreDone) {
    ObjectSendSchedule schedule;
    schedule.killed(0);
    for (const long long now : {0, 30, 90, 210}) {
        ASSERT_TRUE(schedule.due(now));
        schedule.sent(now);
    }
    EXPECT_EQ(schedule.nextSend(), std::nullopt);
    EXPECT_EQ(schedule.lastSent(), 210);
}

} // namespace
} // namespace velmora
