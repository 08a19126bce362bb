// APRS message and ack texts.
#pragma once

#include "core/app/clock.h"

#include <cstdint>
#include <string>

namespace velmora {

// Builds acks and outgoing messages. An outgoing message carries the number of the message it
// answers, so the number of the last acked message is kept here.
class MessageComposer {
public:
    explicit MessageComposer(const Clock& clock) : clock_(clock) {}

    // The ack of `message` (text, "{", number) for `tocall`; remembers the number.
    std::string constructAck(const std::string& tocall, const std::string& message);
    // A message to `tocall` stamped with the time of day and the last acked number.
    std::string constructMessage(const std::string& tocall, const std::string& message) const;

    const std::string& lastMessageNumber() const { return lastMessageNumber_; }

private:
    const Clock& clock_;
    std::string lastMessageNumber_;
};

} // namespace velmora
