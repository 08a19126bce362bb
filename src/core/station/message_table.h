// The table of received messages and bulletins, in order of arrival.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct MessageRecord {
    std::string from;    // sender callsign as decoded
    std::string to;      // addressee
    std::string message; // text, without the message number

    bool operator==(const MessageRecord&) const = default;
};

inline constexpr std::size_t kMessageSlots = 10001;

enum class MessageAppend { Stored, Repeat, Full };

class MessageTable {
public:
    MessageTable() : messageTable_(kMessageSlots) {}

    std::uint16_t messageCount() const { return messageCount_; }
    bool isFull() const { return messageCount_ >= kMessageSlots; }
    const MessageRecord& operator[](std::size_t index) const { return messageTable_.at(index); }

    // Appends the message unless it repeats the last one (same sender, addressee and text:
    // stations send a message again until it is acked) or every slot is taken.
    MessageAppend append(std::string_view from, std::string_view to, std::string_view message);

private:
    bool repeatsLast(std::string_view from, std::string_view to, std::string_view message) const;

    std::vector<MessageRecord> messageTable_;
    std::uint16_t messageCount_ = 0;
};

} // namespace velmora
