// The playback state machine: buttons, ticks, beacons, Pause, Reverse and Here.
#include "core/route/playback.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// At 14:03:22 local time on the 12th, 13:03:22 UTC: the sentences carry UTC, the status text
// the local day and time.
const std::string kAsh = "$GPGGA,130322,5130.000,N,00007.50,W,1,08,1.0,0.0,M,0.0,M,,*5D";
const std::string kBay = "$GPGGA,130322,5115.000,N,00030.00,E,1,08,1.0,0.0,M,0.0,M,,*49";
const std::string kCove = "$GPGGA,130322,3330.000,S,15145.00,E,1,08,1.0,0.0,M,0.0,M,,*50";
const std::string kStatus = ">121403 Tracking Without a GPS";

// One waypoint as it is handed over: a name, a decimal position, and the minutes from the previous
// waypoint to this one.
struct PlaybackLeg {
    const char* name;
    double lat;
    double lon;
    std::int16_t minutes;
};

// One tick of a playback table: the waypoint reported and the texts sent.
struct Row {
    // The tick number only labels failure messages; rows are played in order.
    int tick;
    const char* reported;
    std::vector<std::string> sent;
};

class PlaybackTest : public ::testing::Test {
protected:
    // A two-minute beacon interval and a clock at 13:03:22 UTC, matching the sentences above.
    PlaybackTest() {
        settings.beaconInterval = "2";
        settings.beaconComment = "Tracking Without a GPS";
        clock.utc = LocalDateTime{2026, 12, 12, 13, 3, 22};
    }

    void handOver(std::initializer_list<PlaybackLeg> legs) {
        std::int16_t i = 0;
        for (const PlaybackLeg& leg : legs) {
            playback.route().setLat("", i);
            playback.route().setLon("", i);
            playback.route().setDecimalLat(leg.lat, i);
            playback.route().setDecimalLon(leg.lon, i);
            playback.route().setTimeFromLast(leg.minutes, i);
            playback.route().setDestinationName(leg.name, i);
            ++i;
        }
        // The count is set after the entries and the list is then rebuilt, so both the listing and
        // playback see the new route.
        playback.route().setWayCount(i);
        playback.populateList1();
    }

    void handOverAshBayCove() {
        handOver({{"Ash", 51.5, -0.125, 0}, {"Bay", 51.25, 0.5, 5}, {"Cove", -33.5, 151.75, 3}});
    }

    // The record is cleared first, so the result holds only this tick's sends.
    std::vector<std::string> tick() {
        sender.sent.clear();
        playback.tick();
        return sender.sent;
    }

    static std::string sentenceOf(const std::string& name) {
        // Any name other than Ash or Bay maps to Cove.
        return name == "Ash" ? kAsh : name == "Bay" ? kBay : kCove;
    }

    std::string reported() const {
        // "?" stands for no name at that index and fails any comparison with a real name.
        return playback.getDestinationName(playback.currentWayPoint()).value_or("?");
    }

    void expectTicks(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            EXPECT_EQ(tick(), row.sent) << "tick " << row.tick;
            EXPECT_EQ(playback.lastSentence(), sentenceOf(row.reported)) << "tick " << row.tick;
            // isPlayEnabled is false while playing, so the waypoint and selection are checked only
            // until playback stops; a row's own tick may stop it.
            if (!playback.isPlayEnabled()) {
                EXPECT_EQ(reported(), row.reported) << "tick " << row.tick;
                EXPECT_EQ(playback.selectedLineIndex(), playback.currentWayPoint()) << row.tick;
            }
        }
    }

    // Stopped means only Play and Reverse are enabled, the timer is off, and both the waypoint and
    // the selection are back at 0.
    void expectStopped() const {
        EXPECT_TRUE(playback.isPlayEnabled());
        EXPECT_FALSE(playback.isStopEnabled());
        EXPECT_FALSE(playback.isPauseEnabled());
        EXPECT_TRUE(playback.isReverseEnabled());
        EXPECT_FALSE(playback.isHereEnabled());
        EXPECT_EQ(playback.timerInterval(), 0);
        EXPECT_EQ(playback.currentWayPoint(), 0);
        EXPECT_EQ(playback.selectedLineIndex(), 0);
    }

    testing::FakeClock clock;
    testing::RecordingSender sender;
    Settings settings;
    Playback playback{clock, sender, settings};
};

// One-minute ticks with a two-minute interval. Ash is reported from tick 1, Bay from tick 5 (5
// minutes in) and Cove from tick 8 (3 minutes after Bay). Position beacons fall on ticks 1, 3, 5,
// 7 and 9, never on 8, and the status text comes only on tick 1; after tick 9 playback stops.
const std::vector<Row> kWorkedExample = {
    {1, "Ash", {kAsh, kStatus}}, {2, "Ash", {}}, {3, "Ash", {kAsh}}, {4, "Ash", {}},
    {5, "Bay", {kBay}},          {6, "Bay", {}}, {7, "Bay", {kBay}}, {8, "Cove", {}},
    {9, "Cove", {kCove}},
};

TEST_F(PlaybackTest, OpensStopped) {
    EXPECT_TRUE(playback.isPlayEnabled());
    EXPECT_FALSE(playback.isStopEnabled());
    EXPECT_FALSE(playback.isPauseEnabled());
    EXPECT_TRUE(playback.isReverseEnabled());
    EXPECT_FALSE(playback.isHereEnabled());
    EXPECT_EQ(playback.timerInterval(), 0);
    // Nothing is selected until a route is handed over.
    EXPECT_EQ(playback.selectedLineIndex(), -1);
    EXPECT_EQ(playback.listing().caption, "Destination Information - New");
    EXPECT_TRUE(tick().empty());
}

TEST_F(PlaybackTest, PlayEnablesTheRunningButtons) {
    handOverAshBayCove();
    playback.selectLine(2);
    playback.play();
    EXPECT_FALSE(playback.isPlayEnabled());
    EXPECT_TRUE(playback.isStopEnabled());
    EXPECT_TRUE(playback.isPauseEnabled());
    EXPECT_FALSE(playback.isReverseEnabled());
    EXPECT_TRUE(playback.isHereEnabled());
    EXPECT_EQ(playback.timerInterval(), 60000);
    // Play moves the selection to the first line, whatever was selected before.
    EXPECT_EQ(playback.selectedLineIndex(), 0);
    EXPECT_EQ(playback.statusCounter(), 10);
}

TEST_F(PlaybackTest, WorkedExampleTickForTick) {
    handOverAshBayCove();
    playback.play();
    expectTicks(kWorkedExample);
    expectStopped();
    EXPECT_EQ(playback.lastSentence(), kCove);
    // Once stopped, ticks send nothing.
    EXPECT_TRUE(tick().empty());
}

TEST_F(PlaybackTest, PauseHoldsPlaybackUntilResumed) {
    handOverAshBayCove();
    playback.play();
    expectTicks({kWorkedExample.begin(), kWorkedExample.begin() + 3});
    // Pause stops the timer but keeps the running buttons; a second pause resumes.
    playback.pause();
    EXPECT_EQ(playback.timerInterval(), 0);
    EXPECT_FALSE(playback.isPlayEnabled());
    EXPECT_TRUE(playback.isPauseEnabled());
    for (int minute = 0; minute < 10; ++minute) {
        // Ten paused ticks neither send nor advance: after resuming, the table carries on from
        // tick 4 as if no time had passed.
        EXPECT_TRUE(tick().empty());
    }
    playback.pause();
    EXPECT_EQ(playback.timerInterval(), 60000);
    expectTicks({kWorkedExample.begin() + 3, kWorkedExample.end()});
    expectStopped();
}

TEST_F(PlaybackTest, StopThenPlayStartsAgainFromTheFirstWaypoint) {
    handOverAshBayCove();
    playback.play();
    expectTicks({kWorkedExample.begin(), kWorkedExample.begin() + 5});
    playback.stop();
    expectStopped();
    EXPECT_EQ(playback.statusCounter(), 4); // Stop leaves it
    playback.play();
    // The status text is back on the first tick, so Play sets the status counter again even though
    // Stop left it alone.
    expectTicks(kWorkedExample);
}

TEST_F(PlaybackTest, OneWaypointBeaconsOnceAndStops) {
    handOver({{"Ash", 51.5, -0.125, 0}});
    playback.play();
    // With one waypoint, the first tick sends its beacon and the status text, and playback stops
    // at once.
    EXPECT_EQ(tick(), (std::vector<std::string>{kAsh, kStatus}));
    expectStopped();
}

TEST_F(PlaybackTest, StatusTextEveryElevenTicks) {
    handOver({{"Ash", 51.5, -0.125, 0}, {"Bay", 51.25, 0.5, 30}});
    // Set after the handover; at 100 minutes, no second position beacon falls inside the 30 ticks.
    settings.beaconInterval = "100";
    playback.play();
    std::vector<int> statusTicks;
    for (int t = 1; t <= 30; ++t) {
        for (const auto& text : tick()) {
            if (text == kStatus) {
                statusTicks.push_back(t);
            }
        }
    }
    // Every 11 ticks: 1, 12, 23.
    EXPECT_EQ(statusTicks, (std::vector<int>{1, 12, 23}));
}

TEST_F(PlaybackTest, BeaconIntervalIsReadAtEveryPositionBeacon) {
    handOver({{"Ash", 51.5, -0.125, 0}, {"Bay", 51.25, 0.5, 30}});
    // An interval of 0, a negative interval or one that does not read as a number beacons every
    // tick; 2.5 is read as 2.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"0", {1, 2, 3, 4, 5, 6}},
        {"-3", {1, 2, 3, 4, 5, 6}},
        {"junk", {1, 2, 3, 4, 5, 6}},
        {"2.5", {1, 3, 5}},
        {"3", {1, 4}},
    };
    for (const auto& [interval, beaconTicks] : cases) {
        settings.beaconInterval = interval;
        // Stop and Play between cases restart from Ash with the interval just set.
        playback.stop();
        playback.play();
        std::vector<int> ticks;
        for (int t = 1; t <= 6; ++t) {
            for (const auto& text : tick()) {
                if (text == kAsh) {
                    ticks.push_back(t);
                }
            }
        }
        EXPECT_EQ(ticks, beaconTicks) << interval;
    }
}

TEST_F(PlaybackTest, FailedSendsDoNotHoldPlayback) {
    handOverAshBayCove();
    sender.accept = false;
    playback.play();
    for (int t = 0; t < 9; ++t) {
        playback.tick();
    }
    expectStopped();
    // Refused sends still count: playback ends on time after nine ticks, and lastSentence holds
    // Cove although nothing was sent.
    EXPECT_EQ(playback.lastSentence(), kCove);
}

// Texts refused while the link is down are not sent again later: the next beacon comes at its
// own time, and the status text at its own.
TEST_F(PlaybackTest, RefusedTextsAreNotResentWhenTheLinkIsBack) {
    handOverAshBayCove();
    sender.accept = false;
    playback.play();
    EXPECT_EQ(tick(), std::vector<std::string>{}); // Ash and the status text, refused
    sender.accept = true;
    // The next Ash beacon comes on tick 3, two minutes after the refused one, and the refused
    // status text does not come back.
    expectTicks({{2, "Ash", {}}, {3, "Ash", {kAsh}}, {4, "Ash", {}}, {5, "Bay", {kBay}}});
}

TEST_F(PlaybackTest, HereOnTheLastWaypointReportsItAndStops) {
    handOverAshBayCove();
    playback.play();
    expectTicks({kWorkedExample.begin(), kWorkedExample.begin() + 2});
    // Choosing the last line puts its name in Here's question.
    playback.selectLine(2);
    EXPECT_EQ(playback.hereQuestionTitle(), "Cove");
    playback.here();
    EXPECT_EQ(playback.currentWayPoint(), 2);
    EXPECT_EQ(playback.minutesAtCurrent(), 0);
    // Here on the last waypoint leaves nothing to go on to: the next tick beacons Cove and
    // playback stops.
    EXPECT_EQ(tick(), std::vector<std::string>{kCove});
    expectStopped();
}

TEST_F(PlaybackTest, HereRestartsTheMinutesButNotTheCountdown) {
    handOverAshBayCove();
    playback.play();
    expectTicks({kWorkedExample.begin(), kWorkedExample.begin() + 4}); // Ash, countdown 1
    playback.selectLine(1);
    playback.here();
    // Here keeps the countdown of the waypoint it left.
    EXPECT_EQ(playback.beaconCountdown(), 1);
    // The countdown sends Bay on tick 5. Cove is reached three minutes after Here restarted the
    // minutes at tick 4, and it is sent on tick 7 and again on tick 8 before playback stops.
    expectTicks({{5, "Bay", {kBay}}, {6, "Bay", {}}, {7, "Cove", {kCove}}, {8, "Cove", {kCove}}});
    expectStopped();
}

TEST_F(PlaybackTest, ReverseTurnsTheRouteAround) {
    handOverAshBayCove();
    // The first line's latitude text is set to show whether the texts move with the waypoints.
    playback.route().setLat("lat0", 0);
    playback.reverse();
    const Route& route = playback.route().route();
    ASSERT_EQ(route.count, 3);
    // Names and positions are reversed, and each minute count moves with its leg: Bay to Cove took
    // 3 and now comes first, while Ash to Bay took 5 and now comes last.
    const std::pair<const char*, std::int16_t> expected[] = {{"Cove", 0}, {"Bay", 3}, {"Ash", 5}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(route.entries[i].destinationName, expected[i].first);
        EXPECT_EQ(route.entries[i].timeFromLast, expected[i].second);
    }
    EXPECT_EQ(route.entries[0].decimalLat, -33.5);
    EXPECT_EQ(route.entries[2].decimalLon, -0.125);
    EXPECT_EQ(route.entries[0].latText, "lat0"); // the texts stay in place
    // The caption names the new first and last waypoints.
    EXPECT_EQ(playback.listing().caption, "Destination Information - Cove to Ash");
    EXPECT_FALSE(playback.isReverseEnabled());
    EXPECT_TRUE(playback.isPlayEnabled());
}

TEST_F(PlaybackTest, ReverseTwiceNeedsAStopBetween) {
    handOverAshBayCove();
    playback.reverse();
    EXPECT_FALSE(playback.isReverseEnabled());
    playback.play();
    // Reverse stays disabled until Stop.
    EXPECT_FALSE(playback.isReverseEnabled()); // Play leaves it disabled
    playback.stop();
    EXPECT_TRUE(playback.isReverseEnabled());
    playback.reverse();
    EXPECT_EQ(playback.listing().caption, "Destination Information - Ash to Cove");
    // Reversing twice gives back the original minutes, 5 and 3.
    EXPECT_EQ(playback.route().route().entries[1].timeFromLast, 5);
    EXPECT_EQ(playback.route().route().entries[2].timeFromLast, 3);
}

TEST_F(PlaybackTest, ReverseKeepsThePlaybackFields) {
    handOverAshBayCove();
    playback.play();
    expectTicks({kWorkedExample.begin(), kWorkedExample.begin() + 5}); // at Bay
    playback.reverse();
    // Reversing while playing keeps the current index and the running timer; index 1 is still Bay,
    // the middle of three.
    EXPECT_EQ(playback.currentWayPoint(), 1);
    EXPECT_EQ(playback.timerInterval(), 60000);
}

TEST_F(PlaybackTest, ANewRouteDuringPlaybackKeepsTheState) {
    handOverAshBayCove();
    playback.play();
    expectTicks({kWorkedExample.begin(), kWorkedExample.begin() + 8}); // at Cove
    // The new route has one waypoint, while the current index is 2.
    handOver({{"Ash", 51.5, -0.125, 0}}); // shorter than the waypoint reported
    EXPECT_EQ(playback.timerInterval(), 60000);
    EXPECT_EQ(playback.currentWayPoint(), 2);
    // The next tick beacons the new first waypoint and stops.
    EXPECT_EQ(tick(), std::vector<std::string>{kAsh});
    expectStopped();
}

TEST_F(PlaybackTest, AnEmptyRouteStopsWithoutSending) {
    // Play with no route: the first tick stops it without sending.
    playback.play();
    EXPECT_TRUE(tick().empty());
    EXPECT_TRUE(playback.isPlayEnabled());
    EXPECT_EQ(playback.timerInterval(), 0);
}

TEST_F(PlaybackTest, NamesAndSelectionForTheRemoteControl) {
    handOverAshBayCove();
    EXPECT_EQ(playback.getDestinationName(0), "Ash");
    EXPECT_EQ(playback.getDestinationName(2), "Cove");
    // Indexes outside the route, whether past the end or negative, give no name.
    EXPECT_EQ(playback.getDestinationName(3), std::nullopt);
    EXPECT_EQ(playback.getDestinationName(-1), std::nullopt);
    playback.selectLine(1);
    EXPECT_EQ(playback.selectedLineIndex(), 1);
    // A line that does not exist leaves the selection unchanged.
    playback.selectLine(3); // no such line
    EXPECT_EQ(playback.selectedLineIndex(), 1);
    playback.setTimerInterval(60000);
    EXPECT_EQ(playback.timerInterval(), 60000);
}

} // namespace
} // namespace velmora
