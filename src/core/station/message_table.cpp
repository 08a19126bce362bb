// The table of received messages and bulletins.
#include "core/station/message_table.h"

namespace velmora {

MessageAppend MessageTable::append(std::string_view from, std::string_view to,
                                   std::string_view message) {
    if (repeatsLast(from, to, message)) {
        return MessageAppend::Repeat;
    }
    if (isFull()) {
        return MessageAppend::Full;
    }
    MessageRecord& record = messageTable_[messageCount_];
    record.from = from;
    record.to = to;
    record.message = message;
    ++messageCount_;
    return MessageAppend::Stored;
}

bool MessageTable::repeatsLast(std::string_view from, std::string_view to,
                               std::string_view message) const {
    if (messageCount_ == 0) {
        return false;
    }
    const MessageRecord& last = messageTable_[messageCount_ - 1];
    return last.from == from && last.to == to && last.message == message;
}

} // namespace velmora
