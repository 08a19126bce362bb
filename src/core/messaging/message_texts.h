// APRS message and ack texts.
#pragma once

#include "core/app/clock.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The longest message text APRS allows, the time stamp included that constructMessage appends.
inline constexpr std::size_t kMessageTextLimit = 67;
// " hh:mm:ss", the stamp constructMessage appends to every text.
inline constexpr std::size_t kTimeStampLength = 9;
// What the user may type so that text and stamp stay within kMessageTextLimit.
inline constexpr std::size_t kTypedTextLimit = kMessageTextLimit - kTimeStampLength;

// Printable ASCII but "|", "~" and "{", which APRS keeps out of message texts ("{" would start
// the message number).
bool isMessageTextChar(char c);
// An addressee that can be typed: 1 to 9 upper-case letters, digits and "-".
bool isAddresseeText(std::string_view text);

// An ack ("ackN") or reject ("rejN") of message N, in any case; the number ends at the first
// character that is not a letter or digit ("ack12}" acks 12).
struct MessageAnswer {
    bool accepted = true; // false: rejected
    std::string number;
};
[[nodiscard]] std::optional<MessageAnswer> readMessageAnswer(std::string_view text);

// A received message's text and numbers. "Hello{12" is "Hello", number "12". The reply-ack form
// "Hello{12}AB" also acks the receiver's own message AB to the sender; "Hello{12}" only says the
// sender understands that form. Without a "{" the whole is text and both numbers are empty.
struct MessageNumbers {
    std::string_view text;
    std::string_view number;
    std::string_view replyAck; // letters and digits after the "}", up to the first other character
};
[[nodiscard]] MessageNumbers readMessageNumbers(std::string_view other);

// Builds acks and outgoing messages. An outgoing message carries the number of the message it
// answers, so the number of the last acked message is kept here.
class MessageComposer {
public:
    explicit MessageComposer(const Clock& clock) : clock_(clock) {}

    // The ack of `message` (text, "{", number, and "}" with a reply-ack perhaps) for `tocall`;
    // remembers the number, which ends before the "}".
    std::string constructAck(const std::string& tocall, const std::string& message);
    // A message to `tocall` stamped with the time of day and the last acked number.
    std::string constructMessage(const std::string& tocall, const std::string& message) const;
    // The same with the message's own `number`, for messages that wait for their ack.
    std::string constructMessage(const std::string& tocall, const std::string& message,
                                 int number) const;

    const std::string& lastMessageNumber() const { return lastMessageNumber_; }

private:
    const Clock& clock_;
    std::string lastMessageNumber_;
};

} // namespace velmora
