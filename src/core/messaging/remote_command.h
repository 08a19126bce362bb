// The interpreter of PLAY, STOP, PAUSE, REV and WHERE sent by message from the own callsign.
#pragma once

#include "core/app/agw_sender.h"
#include "core/app/result.h"
#include "core/messaging/message_texts.h"
#include "core/route/playback_control.h"

#include <optional>
#include <string>

namespace velmora {

// What came of a command: its reply text (none for an unknown command), or why it could not be
// carried out (no waypoint to name), which the reception handler records before going on.
struct RemoteCommandResult : Result {
    std::optional<std::string> reply;
};

// Carries out the command in `text` (the word before "{", any case) on the playback. A command
// that fails for want of a waypoint name changes nothing where it can.
RemoteCommandResult carryOutRemoteCommand(const std::string& text, PlaybackControl& playback);

// Carries out the command and sends the reply to `sender` numbered like the command message.
// Fails when the command fails or the reply cannot be sent.
Result obeyRemoteCommand(const std::string& sender, const std::string& text,
                         PlaybackControl& playback, const MessageComposer& composer,
                         AgwSender& link);

} // namespace velmora
