// The interpreter of PLAY, STOP, PAUSE, REV and WHERE sent by message from the own callsign.
#pragma once

#include "core/app/agw_sender.h"
#include "core/messaging/message_texts.h"
#include "core/route/playback_control.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace velmora {

// A command that could not be carried out (no waypoint to name, or the reply not sent). The
// reception handler records it and goes on.
class RemoteCommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Carries out the command in `text` (the word before "{", any case) on the playback and returns
// the reply text; nullopt for an unknown command. Throws RemoteCommandError, before changing
// anything where it can, when a waypoint name is not there.
std::optional<std::string> carryOutRemoteCommand(const std::string& text,
                                                 PlaybackControl& playback);

// Carries out the command and sends the reply to `sender` numbered like the command message.
// Throws RemoteCommandError when the command fails or the reply cannot be sent.
void obeyRemoteCommand(const std::string& sender, const std::string& text,
                       PlaybackControl& playback, const MessageComposer& composer, AgwSender& link);

} // namespace velmora
