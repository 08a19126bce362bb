// The remote playback commands on the route window's playback: conditions, effects and replies.
#include "core/messaging/remote_command.h"
#include "core/route/playback.h"
#include "support/fakes.h"
#include "support/route_fixtures.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

enum class State { Stopped, Playing, Paused, StoppedReversed };

// What the buttons and the timer show, with the selected line.
std::string observed(const Playback& playback) {
    std::string state = playback.isPlayEnabled()
                            ? (playback.isReverseEnabled() ? "stopped" : "stopped reversed")
                            : (playback.timerInterval() == 0 ? "paused" : "playing");
    return state + " at " + std::to_string(playback.selectedLineIndex());
}

// A route window's playback of Home, Bridge and Harbour; playing and paused at Bridge.
struct RouteWindow {
    testing::FakeClock clock;
    testing::RecordingSender sender;
    Settings settings;
    Playback playback{clock, sender, settings};

    explicit RouteWindow(State state,
                         std::initializer_list<const char*> names = {"Home", "Bridge", "Harbour"}) {
        testing::listRoute(playback, names);
        if (state == State::Playing || state == State::Paused) {
            playback.play();
            playback.selectLine(1);
        }
        if (state == State::Paused) {
            playback.pause();
        }
        if (state == State::StoppedReversed) {
            playback.reverse();
        }
    }
};

struct CommandCase {
    const char* name;
    State state;
    std::string text;
    std::optional<std::string> reply;
    std::string after;
};

TEST(CarryOutRemoteCommand, FollowsTheCommandTable) {
    const CommandCase cases[] = {
        {"play when stopped", State::Stopped, "PLAY{5", "Playback Started ", "playing at 0"},
        {"play in lower case", State::Playing, "play{6", "Already Playing ", "playing at 1"},
        {"play while paused", State::Paused, "Play{6", "Already Playing ", "paused at 1"},
        {"stop when playing", State::Playing, "STOP{1", "Stopped Playback", "stopped at 0"},
        {"stop when stopped", State::Stopped, "STOP{1", "Stopped Playback", "stopped at 0"},
        {"pause when stopped", State::Stopped, "PAUSE{2", "Pause not available", "stopped at 0"},
        {"pause when playing", State::Playing, "PAUSE{2", "Paused at Bridge", "paused at 1"},
        {"pause when paused", State::Paused, "pause{3", "Pause OFF", "playing at 1"},
        {"rev when playing", State::Playing, "REV{4", "Playing can not reverse", "playing at 1"},
        {"rev when stopped", State::Stopped, "REV{4", "Playback Reversed to Harbour",
         "stopped reversed at 0"},
        {"rev twice", State::StoppedReversed, "REV{4", "Cannot reverse at this moment",
         "stopped reversed at 0"},
        {"where when stopped", State::Stopped, "WHERE{9", "Not Playing", "stopped at 0"},
        {"where when playing", State::Playing, "where{9", "Bridge", "playing at 1"},
        {"unknown word", State::Playing, "HELLO{7", std::nullopt, "playing at 1"},
        {"blank after word", State::Stopped, "PLAY {7", std::nullopt, "stopped at 0"},
        {"blank before word", State::Stopped, " PLAY{7", std::nullopt, "stopped at 0"},
        {"no number", State::Playing, "STOP", "Stopped Playback", "stopped at 0"},
        {"empty text", State::Stopped, "", std::nullopt, "stopped at 0"},
    };
    for (const auto& c : cases) {
        RouteWindow window(c.state);
        const RemoteCommandResult result = carryOutRemoteCommand(c.text, window.playback);
        EXPECT_TRUE(result.ok) << c.name;
        EXPECT_EQ(result.reply, c.reply) << c.name;
        EXPECT_EQ(observed(window.playback), c.after) << c.name;
    }
}

TEST(CarryOutRemoteCommand, PauseTwiceHoldsThenResumes) {
    RouteWindow window(State::Playing);
    EXPECT_EQ(carryOutRemoteCommand("PAUSE{1", window.playback).reply, "Paused at Bridge");
    EXPECT_EQ(window.playback.timerInterval(), 0);
    EXPECT_EQ(carryOutRemoteCommand("PAUSE{2", window.playback).reply, "Pause OFF");
    EXPECT_EQ(window.playback.timerInterval(), kPlaybackTickMilliseconds);
}

TEST(CarryOutRemoteCommand, MissingWaypointFailsWithoutChangingPlayback) {
    RouteWindow playing(State::Playing, {});
    for (const char* text : {"PAUSE{1", "WHERE{1"}) {
        const RemoteCommandResult result = carryOutRemoteCommand(text, playing.playback);
        EXPECT_FALSE(result.ok) << text;
        EXPECT_EQ(result.error, "No waypoint at index -1") << text;
        EXPECT_EQ(result.reply, std::nullopt) << text;
    }
    EXPECT_EQ(observed(playing.playback), "playing at -1");

    RouteWindow empty(State::Stopped, {});
    EXPECT_EQ(carryOutRemoteCommand("REV{1", empty.playback).error, "No waypoint at index 0");
}

TEST(ObeyRemoteCommand, RepliesToSenderWithTheCommandNumber) {
    testing::FakeClock clock;
    testing::RecordingSender link;
    MessageComposer composer(clock);
    composer.constructAck("NOCALL-7 ", "PLAY{5");
    RouteWindow window(State::Stopped);

    EXPECT_TRUE(obeyRemoteCommand("NOCALL-7 ", "PLAY{5", window.playback, composer, link).ok);
    EXPECT_TRUE(obeyRemoteCommand("NOCALL-7 ", "HELLO{5", window.playback, composer, link).ok);

    EXPECT_EQ(link.sent, std::vector<std::string>{":NOCALL-7 :Playback Started  14:03:22{5"});
}

TEST(ObeyRemoteCommand, FailsWhenTheReplyIsNotSent) {
    testing::FakeClock clock;
    testing::RecordingSender link;
    link.accept = false;
    MessageComposer composer(clock);
    RouteWindow window(State::Stopped);
    EXPECT_EQ(obeyRemoteCommand("NOCALL-7", "STOP{1", window.playback, composer, link).error,
              "Reply not sent");
    EXPECT_TRUE(obeyRemoteCommand("NOCALL-7", "NOPE{1", window.playback, composer, link).ok);
}

TEST(ObeyRemoteCommand, SendsNothingWhenTheCommandFails) {
    testing::FakeClock clock;
    testing::RecordingSender link;
    MessageComposer composer(clock);
    RouteWindow window(State::Playing, {});
    EXPECT_FALSE(obeyRemoteCommand("NOCALL-7", "WHERE{1", window.playback, composer, link).ok);
    EXPECT_TRUE(link.sent.empty());
}

} // namespace
} // namespace velmora
