// The table of received messages and bulletins, in order of arrival.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace velmora {

struct MessageRecord {
    std::string from;     // sender callsign as decoded
    std::string to;       // addressee
    std::string message;  // text, without the message number
    std::string number{}; // the message number, empty when none was sent

    bool operator==(const MessageRecord&) const = default;
};

inline constexpr std::size_t kMessageSlots = 10001;

// MadeRoom: stored at the end of a full table after the oldest record not addressed to the own
// callsign went (the oldest of all when every record is addressed to it).
enum class MessageAppend { Stored, Repeat, MadeRoom };

// Told of every message the table stores, as it stores it.
class MessageTableListener {
public:
    virtual ~MessageTableListener() = default;
    virtual void messageStored(const MessageRecord& record) = 0;
};

class MessageTable {
public:
    MessageTable() : messageTable_(kMessageSlots) {}

    std::uint16_t messageCount() const { return messageCount_; }
    bool isFull() const { return messageCount_ >= kMessageSlots; }
    const MessageRecord& operator[](std::size_t index) const { return messageTable_.at(index); }

    // Appends the message unless it is a copy of one already recorded: stations send a message
    // again until it is acked. A message with a `number` is a copy of any record with the same
    // sender, addressee and number; one without, of the last record when that has the same
    // sender, addressee and text. A full table first drops one record; the others keep their
    // order.
    MessageAppend append(std::string_view from, std::string_view to, std::string_view message,
                         std::string_view ownCallsign = {}, std::string_view number = {});

    // Null: nobody is told.
    void setListener(MessageTableListener* listener) { listener_ = listener; }

private:
    bool repeatsLast(std::string_view from, std::string_view to, std::string_view message) const;
    bool holdsNumber(std::string_view from, std::string_view to, std::string_view number) const;

    // Always kMessageSlots records; a deque drops one near the front cheaply.
    std::deque<MessageRecord> messageTable_;
    std::uint16_t messageCount_ = 0;
    MessageTableListener* listener_ = nullptr;
};

} // namespace velmora
