// APRS message and ack texts.
#include "core/messaging/message_texts.h"

#include "core/app/ascii_text.h"

namespace velmora {

namespace {

// The addressee field that every APRS message starts with.
std::string addresseeField(const std::string& tocall) {
    return ":" + padr(tocall, 9) + ":";
}

} // namespace

std::string MessageComposer::constructAck(const std::string& tocall, const std::string& message) {
    const auto brace = message.find('{');
    lastMessageNumber_ = brace == std::string::npos ? message : message.substr(brace + 1);
    return addresseeField(tocall) + "ack" + lastMessageNumber_;
}

std::string MessageComposer::constructMessage(const std::string& tocall,
                                              const std::string& message) const {
    return addresseeField(tocall) + message + " " + formatTimeOfDay(clock_.now()) + "{" +
           lastMessageNumber_;
}

} // namespace velmora
