// The interpreter of remote playback commands.
#include "core/messaging/remote_command.h"

#include "core/app/ascii_text.h"

namespace velmora {

namespace {

constexpr int kPlayingInterval = 60000;

std::string commandWord(const std::string& text) {
    std::string word = text.substr(0, text.find('{'));
    makeUpperAscii(word);
    return word;
}

std::string destinationName(const PlaybackControl& playback, int index) {
    auto name = playback.getDestinationName(index);
    if (!name) {
        throw RemoteCommandError("No waypoint at index " + std::to_string(index));
    }
    return *name;
}

std::string selectedDestination(const PlaybackControl& playback) {
    return destinationName(playback, playback.selectedLineIndex());
}

std::string play(PlaybackControl& playback) {
    if (!playback.isPlayEnabled()) {
        return "Already Playing ";
    }
    playback.play();
    return "Playback Started ";
}

std::string stop(PlaybackControl& playback) {
    playback.stop();
    return "Stopped Playback";
}

std::string pause(PlaybackControl& playback) {
    if (!playback.isPauseEnabled()) {
        return "Pause not available";
    }
    if (playback.timerInterval() == 0) {
        playback.setTimerInterval(kPlayingInterval);
        return "Pause OFF";
    }
    // The name first: a failing command leaves the playback as it was.
    std::string reply = "Paused at " + selectedDestination(playback);
    playback.setTimerInterval(0);
    return reply;
}

std::string reverse(PlaybackControl& playback) {
    if (!playback.isPlayEnabled()) {
        return "Playing can not reverse";
    }
    if (!playback.isReverseEnabled()) {
        return "Cannot reverse at this moment";
    }
    playback.reverse();
    // After the reversal the first waypoint is the new starting point.
    return "Playback Reversed to " + destinationName(playback, 0);
}

std::string where(const PlaybackControl& playback) {
    if (playback.isPlayEnabled()) {
        return "Not Playing";
    }
    return selectedDestination(playback);
}

} // namespace

std::optional<std::string> carryOutRemoteCommand(const std::string& text,
                                                 PlaybackControl& playback) {
    const std::string command = commandWord(text);
    if (command == "PLAY") {
        return play(playback);
    }
    if (command == "STOP") {
        return stop(playback);
    }
    if (command == "PAUSE") {
        return pause(playback);
    }
    if (command == "REV") {
        return reverse(playback);
    }
    if (command == "WHERE") {
        return where(playback);
    }
    return std::nullopt;
}

void obeyRemoteCommand(const std::string& sender, const std::string& text,
                       PlaybackControl& playback, const MessageComposer& composer,
                       AgwSender& link) {
    const auto reply = carryOutRemoteCommand(text, playback);
    if (reply && !link.SendAGW(composer.constructMessage(sender, *reply))) {
        throw RemoteCommandError("Reply not sent");
    }
}

} // namespace velmora
