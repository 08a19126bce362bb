// The remote playback commands: conditions, actions on the route window and replies.
#include "core/messaging/remote_command.h"
#include "support/fake_playback.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::FakePlayback;

enum class State { Stopped, Playing, Paused, StoppedReversed };

FakePlayback playbackIn(State state) {
    FakePlayback playback;
    if (state == State::Playing || state == State::Paused) {
        playback.play();
        playback.selected = 1;
    }
    if (state == State::Paused) {
        playback.interval = 0;
    }
    if (state == State::StoppedReversed) {
        playback.reverseEnabled = false;
    }
    playback.actions.clear();
    return playback;
}

struct CommandCase {
    const char* name;
    State state;
    std::string text;
    std::optional<std::string> reply;
    std::vector<std::string> actions;
};

TEST(CarryOutRemoteCommand, FollowsTheCommandTable) {
    using V = std::vector<std::string>;
    const CommandCase cases[] = {
        {"play when stopped", State::Stopped, "PLAY{5", "Playback Started ", V{"play"}},
        {"play in lower case", State::Playing, "play{6", "Already Playing ", V{}},
        {"play while paused", State::Paused, "Play{6", "Already Playing ", V{}},
        {"stop when playing", State::Playing, "STOP{1", "Stopped Playback", V{"stop"}},
        {"stop when stopped", State::Stopped, "STOP{1", "Stopped Playback", V{"stop"}},
        {"pause when stopped", State::Stopped, "PAUSE{2", "Pause not available", V{}},
        {"pause when playing", State::Playing, "PAUSE{2", "Paused at Bridge", V{"interval 0"}},
        {"pause when paused", State::Paused, "pause{3", "Pause OFF", V{"interval 60000"}},
        {"rev when playing", State::Playing, "REV{4", "Playing can not reverse", V{}},
        {"rev when stopped", State::Stopped, "REV{4", "Playback Reversed to Harbour", V{"reverse"}},
        {"rev twice", State::StoppedReversed, "REV{4", "Cannot reverse at this moment", V{}},
        {"where when stopped", State::Stopped, "WHERE{9", "Not Playing", V{}},
        {"where when playing", State::Playing, "where{9", "Bridge", V{}},
        {"unknown word", State::Playing, "HELLO{7", std::nullopt, V{}},
        {"blank after word", State::Stopped, "PLAY {7", std::nullopt, V{}},
        {"blank before word", State::Stopped, " PLAY{7", std::nullopt, V{}},
        {"no number", State::Stopped, "STOP", "Stopped Playback", V{"stop"}},
        {"empty text", State::Stopped, "", std::nullopt, V{}},
    };
    for (const auto& c : cases) {
        FakePlayback playback = playbackIn(c.state);
        EXPECT_EQ(carryOutRemoteCommand(c.text, playback), c.reply) << c.name;
        EXPECT_EQ(playback.actions, c.actions) << c.name;
    }
}

TEST(CarryOutRemoteCommand, PauseTwiceHoldsThenResumes) {
    FakePlayback playback = playbackIn(State::Playing);
    EXPECT_EQ(carryOutRemoteCommand("PAUSE{1", playback), "Paused at Bridge");
    EXPECT_EQ(playback.interval, 0);
    EXPECT_EQ(carryOutRemoteCommand("PAUSE{2", playback), "Pause OFF");
    EXPECT_EQ(playback.interval, 60000);
}

TEST(CarryOutRemoteCommand, MissingWaypointFailsWithoutChangingPlayback) {
    FakePlayback playing = playbackIn(State::Playing);
    playing.selected = -1;
    EXPECT_THROW(carryOutRemoteCommand("PAUSE{1", playing), RemoteCommandError);
    EXPECT_THROW(carryOutRemoteCommand("WHERE{1", playing), RemoteCommandError);
    EXPECT_TRUE(playing.actions.empty());
    EXPECT_EQ(playing.interval, 60000);

    FakePlayback empty = playbackIn(State::Stopped);
    empty.route.clear();
    EXPECT_THROW(carryOutRemoteCommand("REV{1", empty), RemoteCommandError);
}

TEST(ObeyRemoteCommand, RepliesToSenderWithTheCommandNumber) {
    testing::FakeClock clock;
    testing::RecordingSender link;
    MessageComposer composer(clock);
    composer.constructAck("NOCALL-7 ", "PLAY{5");
    FakePlayback playback;

    obeyRemoteCommand("NOCALL-7 ", "PLAY{5", playback, composer, link);
    obeyRemoteCommand("NOCALL-7 ", "HELLO{5", playback, composer, link);

    EXPECT_EQ(link.sent, std::vector<std::string>{":NOCALL-7 :Playback Started  14:03:22{5"});
}

TEST(ObeyRemoteCommand, FailsWhenTheReplyIsNotSent) {
    testing::FakeClock clock;
    testing::RecordingSender link;
    link.accept = false;
    MessageComposer composer(clock);
    FakePlayback playback;
    EXPECT_THROW(obeyRemoteCommand("NOCALL-7", "STOP{1", playback, composer, link),
                 RemoteCommandError);
    EXPECT_NO_THROW(obeyRemoteCommand("NOCALL-7", "NOPE{1", playback, composer, link));
}

TEST(ObeyRemoteCommand, SendsNothingWhenTheCommandFails) {
    testing::FakeClock clock;
    testing::RecordingSender link;
    MessageComposer composer(clock);
    FakePlayback playback = playbackIn(State::Playing);
    playback.selected = 7;
    EXPECT_THROW(obeyRemoteCommand("NOCALL-7", "WHERE{1", playback, composer, link),
                 RemoteCommandError);
    EXPECT_TRUE(link.sent.empty());
}

} // namespace
} // namespace velmora
