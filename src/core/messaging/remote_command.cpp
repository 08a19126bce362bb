// The interpreter of remote playback commands.
#include "core/messaging/remote_command.h"

#include "core/app/ascii_text.h"

namespace velmora {

namespace {

// This is the interval PAUSE sets back when it ends a pause. Playback counts as paused while the
// interval is 0.
constexpr int kPlayingInterval = 60000;

std::string commandWord(const std::string& text) {
    // The word runs to the first "{" and is upper-cased, so "play{3" becomes "PLAY". Trailing
    // blanks stay, so "PLAY " is not a known command.
    std::string word = text.substr(0, text.find('{'));
    makeUpperAscii(word);
    return word;
}

RemoteCommandResult replying(std::string text) {
    RemoteCommandResult result;
    result.reply = std::move(text);
    return result;
}

RemoteCommandResult noWaypoint(int index) {
    RemoteCommandResult result;
    result.ok = false;
    // The failure carries no reply, so obeyRemoteCommand sends nothing for it.
    result.error = "No waypoint at index " + std::to_string(index);
    return result;
}

// `before` and the name of the waypoint at `index`.
RemoteCommandResult naming(const PlaybackControl& playback, const std::string& before, int index) {
    const auto name = playback.getDestinationName(index);
    return name ? replying(before + *name) : noWaypoint(index);
}

RemoteCommandResult play(PlaybackControl& playback) {
    // Play not being enabled is taken to mean playback is already running.
    if (!playback.isPlayEnabled()) {
        return replying("Already Playing ");
    }
    playback.play();
    return replying("Playback Started ");
}

RemoteCommandResult stop(PlaybackControl& playback) {
    playback.stop();
    return replying("Stopped Playback");
}

RemoteCommandResult pause(PlaybackControl& playback) {
    if (!playback.isPauseEnabled()) {
        return replying("Pause not available");
    }
    // PAUSE toggles. An interval of 0 means paused, so it resumes; otherwise it pauses after the
    // waypoint name is found.
    if (playback.timerInterval() == 0) {
        playback.setTimerInterval(kPlayingInterval);
        return replying("Pause OFF");
    }
    // The name first: a failing command leaves the playback as it was.
    RemoteCommandResult result = naming(playback, "Paused at ", playback.selectedLineIndex());
    if (result.ok) {
        playback.setTimerInterval(0);
    }
    return result;
}

RemoteCommandResult reverse(PlaybackControl& playback) {
    // Reversing is refused while playing, that is, while play is not enabled.
    if (!playback.isPlayEnabled()) {
        return replying("Playing can not reverse");
    }
    if (!playback.isReverseEnabled()) {
        return replying("Cannot reverse at this moment");
    }
    playback.reverse();
    // After the reversal the first waypoint is the new starting point.
    return naming(playback, "Playback Reversed to ", 0);
}

RemoteCommandResult where(const PlaybackControl& playback) {
    // An enabled play means nothing is playing, so there is no waypoint to report.
    if (playback.isPlayEnabled()) {
        return replying("Not Playing");
    }
    return naming(playback, "", playback.selectedLineIndex());
}

} // namespace

RemoteCommandResult carryOutRemoteCommand(const std::string& text, PlaybackControl& playback) {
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
    // An unknown word gives a default result with no reply, and nothing is changed on the
    // playback.
    return {};
}

Result obeyRemoteCommand(const std::string& sender, const std::string& text,
                         PlaybackControl& playback, const MessageComposer& composer,
                         AgwSender& link) {
    // The reply uses the composer's last acked number. For the reply to be numbered like the
    // command, the command's ack must have been built with constructAck on this composer before
    // this call.
    const RemoteCommandResult result = carryOutRemoteCommand(text, playback);
    if (!result.ok) {
        return Result::failure(result.error);
    }
    // When there is no reply, nothing is sent.
    if (result.reply && !link.SendAGW(composer.constructMessage(sender, *result.reply))) {
        return Result::failure("Reply not sent");
    }
    return {};
}

} // namespace velmora
