// Where reception hands each new message and bulletin it records.
#pragma once

#include <string_view>

namespace velmora {

struct ReceivedMessage {
    std::string_view from;      // sender callsign as decoded
    std::string_view addressee; // blanks trimmed
    std::string_view text;      // without the message number
    std::string_view number;    // empty when none was sent
    bool toOwnCallsign = false; // addressed to the station's own callsign, SSID and all
};

class ReceivedMessageListener {
public:
    virtual ~ReceivedMessageListener() = default;
    // Called once per message: a repeat of one already recorded is not passed on.
    virtual void messageReceived(const ReceivedMessage& message) = 0;
};

} // namespace velmora
