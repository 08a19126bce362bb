// What the Send Message dialog lets the user type.
#include "gui/messaging/message_validators.h"

#include "core/messaging/message_texts.h"

#include <algorithm>

namespace velmora {

namespace {

// Latin-1 is enough to tell: whatever lies beyond it is refused as any non-ASCII character is.
bool allAccepted(const QString& text, bool (*accepted)(std::string_view)) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }) &&
           accepted(text.toLatin1().toStdString());
}

bool isAddressee(std::string_view text) {
    return text.empty() || isAddresseeText(text);
}

bool isMessageText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isMessageTextChar);
}

} // namespace

QValidator::State AddresseeValidator::validate(QString& input, int& /*position*/) const {
    input = input.toUpper();
    return allAccepted(input, isAddressee) ? Acceptable : Invalid;
}

QValidator::State MessageTextValidator::validate(QString& input, int& /*position*/) const {
    return allAccepted(input, isMessageText) ? Acceptable : Invalid;
}

} // namespace velmora
