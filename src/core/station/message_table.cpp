// The table of received messages and bulletins.
#include "core/station/message_table.h"

#include <algorithm>

namespace velmora {

MessageAppend MessageTable::append(std::string_view from, std::string_view to,
                                   std::string_view message, std::string_view ownCallsign,
                                   std::string_view number) {
    // With a number, every record in use is searched; without one, only the last record is
    // compared, so an older repeat of an unnumbered text is stored again.
    const bool copy =
        number.empty() ? repeatsLast(from, to, message) : holdsNumber(from, to, number);
    if (copy) {
        return MessageAppend::Repeat;
    }
    const bool full = isFull();
    if (full) {
        // With the default empty ownCallsign, this removes the oldest record that has any
        // addressee at all.
        auto gone = std::find_if(
            messageTable_.begin(), messageTable_.end(),
            [ownCallsign](const MessageRecord& record) { return record.to != ownCallsign; });
        if (gone == messageTable_.end()) {
            gone = messageTable_.begin();
        }
        // Erasing and appending keeps the deque at kMessageSlots records. Lowering the count makes
        // the slot freed at the end take the new record.
        messageTable_.erase(gone);
        messageTable_.emplace_back();
        --messageCount_;
    }
    // messageCount_ is the first unused slot; after room has been made it is 10000, the last slot.
    MessageRecord& record = messageTable_[messageCount_];
    record.from = from;
    record.to = to;
    record.message = message;
    record.number = number;
    ++messageCount_;
    // The listener is told only of records actually stored, after all of their fields are set.
    if (listener_ != nullptr) {
        listener_->messageStored(record);
    }
    return full ? MessageAppend::MadeRoom : MessageAppend::Stored;
}

bool MessageTable::repeatsLast(std::string_view from, std::string_view to,
                               std::string_view message) const {
    if (messageCount_ == 0) {
        return false;
    }
    // Only the newest record is compared here.
    const MessageRecord& last = messageTable_[messageCount_ - 1];
    return last.from == from && last.to == to && last.message == message;
}

bool MessageTable::holdsNumber(std::string_view from, std::string_view to,
                               std::string_view number) const {
    // Only records in use are searched; slots past the count never match.
    const auto end = messageTable_.begin() + messageCount_;
    return std::any_of(messageTable_.begin(), end, [&](const MessageRecord& record) {
        return record.number == number && record.from == from && record.to == to;
    });
}

} // namespace velmora
