// APRS message and ack texts.
#include "core/messaging/message_texts.h"

#include "core/app/ascii_text.h"

#include <algorithm>

namespace velmora {

namespace {

// The addressee field that every APRS message starts with.
std::string addresseeField(const std::string& tocall) {
    return ":" + padr(tocall, 9) + ":";
}

// Letters count in either case, through upperAscii. Answer numbers and reply-acks end at the first
// character that fails this test.
bool isAlphanumericAscii(char c) {
    return isDigitAscii(c) || (upperAscii(c) >= 'A' && upperAscii(c) <= 'Z');
}

} // namespace

bool isMessageTextChar(char c) {
    // Only the range from space to '~' passes, minus the three characters APRS keeps out.
    return c >= ' ' && c <= '~' && c != '|' && c != '~' && c != '{';
}

bool isAddresseeText(std::string_view text) {
    constexpr std::size_t kAddresseeLength = 9;
    return !text.empty() && text.size() <= kAddresseeLength &&
           std::all_of(text.begin(), text.end(), [](char c) {
               // Only upper-case letters are accepted here, while answer numbers take either case.
               return c == '-' || isDigitAscii(c) || (c >= 'A' && c <= 'Z');
           });
}

std::optional<MessageAnswer> readMessageAnswer(std::string_view text) {
    constexpr std::size_t kWordLength = 3;
    const bool ack = startsWithNoCase(text, "ack");
    if (!ack && !startsWithNoCase(text, "rej")) {
        return std::nullopt;
    }
    // The three characters just matched are skipped. For example, "REJ45 ok" gives accepted false
    // and number "45", while "ack}" is refused because no letter or digit follows.
    const std::string_view rest = text.substr(kWordLength);
    const auto end = std::find_if_not(rest.begin(), rest.end(), isAlphanumericAscii);
    if (end == rest.begin()) {
        return std::nullopt;
    }
    return MessageAnswer{ack, std::string(rest.begin(), end)};
}

// "Hi{12" gives number "12" with no reply-ack. Without a "}", everything after the "{" is the
// number. "Hi{12}AB!" gives reply-ack "AB".
MessageNumbers readMessageNumbers(std::string_view other) {
    const std::size_t brace = other.find('{');
    if (brace == std::string_view::npos) {
        return {other, {}, {}};
    }
    const std::string_view numbers = other.substr(brace + 1);
    const std::size_t close = numbers.find('}');
    if (close == std::string_view::npos) {
        return {other.substr(0, brace), numbers, {}};
    }
    const std::string_view after = numbers.substr(close + 1);
    const auto end = std::find_if_not(after.begin(), after.end(), isAlphanumericAscii);
    return {other.substr(0, brace), numbers.substr(0, close),
            after.substr(0, static_cast<std::size_t>(end - after.begin()))};
}

std::string MessageComposer::constructAck(const std::string& tocall, const std::string& message) {
    // Without a "{", the whole message is taken as the number. The number kept here is what the
    // two-argument constructMessage sends next.
    const auto brace = message.find('{');
    lastMessageNumber_ =
        brace == std::string::npos ? message : std::string(readMessageNumbers(message).number);
    return addresseeField(tocall) + "ack" + lastMessageNumber_;
}

std::string MessageComposer::constructMessage(const std::string& tocall,
                                              const std::string& message) const {
    // Before any ack is built, lastMessageNumber_ is empty, and the frame ends with the bare "{".
    return addresseeField(tocall) + message + " " + formatTimeOfDay(clock_.now()) + "{" +
           lastMessageNumber_;
}

std::string MessageComposer::constructMessage(const std::string& tocall, const std::string& message,
                                              int number) const {
    // The brace and number come last, which MessageOutbox relies on when it looks for the last
    // "{".
    return addresseeField(tocall) + message + " " + formatTimeOfDay(clock_.now()) + "{" +
           std::to_string(number);
}

} // namespace velmora
