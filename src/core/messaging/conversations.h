// The conversations: one thread per correspondent with the messages received from it and sent to
// it in the order they came, the state of each sent one, unread counts, and the bulletins apart.
#pragma once

#include "core/app/clock.h"
#include "core/messaging/outgoing_message.h"
#include "core/messaging/received_message_listener.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class EntryDirection { Received, Sent };

struct ThreadEntry {
    EntryDirection direction = EntryDirection::Received;
    std::string time{};   // hh:mm:ss of arrival, or when it was written
    std::string text{};   // received: without its number; sent: with its time stamp
    std::string number{}; // received: as the sender numbered it; sent: ours
    bool unread = false;  // received only
    // Sent only: the outbox's state of the message when it last changed.
    SendState state = SendState::WaitingForLink;
    int tries = 0;
    long long dueAt = 0;
    std::string waitNote{};
};

struct Conversation {
    std::string correspondent{}; // callsign, blanks trimmed
    std::deque<ThreadEntry> entries{};
    int unread = 0;
};

struct Bulletin {
    std::string time{};
    std::string from{};
    std::string addressee{}; // BLN0 to BLN9 for bulletins, BLNA to BLNZ for announcements...
    std::string text{};
    bool unread = true;
};

struct ConversationChange {
    enum What { ThreadAdded, EntryAdded, EntryChanged, BulletinAdded, ReadChanged };
    What what = ThreadAdded;
    std::size_t thread = 0; // all but BulletinAdded
    std::size_t entry = 0;  // EntryAdded, EntryChanged
};

// True for the addressees of bulletins and announcements: "BLN" and anything after it.
[[nodiscard]] bool isBulletinAddressee(std::string_view addressee);

class Conversations : public ReceivedMessageListener {
public:
    static constexpr std::size_t kKeptEntries = 500;   // per thread; the oldest go first
    static constexpr std::size_t kKeptBulletins = 500; // likewise

    // `sends`: how many times a message is sent at most (RetrySchedule::sends).
    Conversations(const Clock& clock, int sends);

    void setChangeListener(std::function<void(const ConversationChange&)> listener);

    // Messages to the own callsign join their sender's thread, unread; bulletins and
    // announcements (to any BLN addressee, whoever they are from) go to the bulletins, once for
    // each sender and text; other messages are not kept here.
    void messageReceived(const ReceivedMessage& message) override;
    // A message received before the program started, at `time` (hh:mm:ss): kept as above, but
    // read already.
    void restoredReceived(const ReceivedMessage& message, std::string time);
    // An outgoing message sent or changed: a new one joins its addressee's thread, a known one
    // (the same addressee and number) takes the new state in its place.
    void sentChanged(const OutgoingMessage& message);

    void markRead(std::size_t thread);
    void markBulletinsRead();

    const std::vector<Conversation>& threads() const { return threads_; }
    const std::deque<Bulletin>& bulletins() const { return bulletins_; }
    // The thread of `correspondent` (blanks around ignored), or threads().size().
    std::size_t findThread(std::string_view correspondent) const;
    int unreadMessages() const;
    int unreadBulletins() const;
    int sends() const { return sends_; }
    // Whether a sent entry still waits for its answer, and whether a try is left for it.
    static bool isWaiting(const ThreadEntry& entry);
    bool hasTryLeft(const ThreadEntry& entry) const;

    // What a sent entry's state is at `now` (seconds, secondsSinceEpoch): "try 2 of 5, next in
    // 40 s", "try 5 of 5, gives up in 40 s", "waiting: engine not connected", "acknowledged",
    // "rejected", "failed", "cancelled". Empty for a received entry.
    std::string stateText(const ThreadEntry& entry, long long now) const;

private:
    void receive(const ReceivedMessage& message, std::string time, bool unread);
    std::size_t threadOf(std::string_view correspondent);
    void addEntry(std::size_t thread, ThreadEntry entry);
    void addBulletin(const ReceivedMessage& message, std::string time, bool unread);
    void changed(ConversationChange::What what, std::size_t thread = 0, std::size_t entry = 0);

    const Clock& clock_;
    int sends_;
    std::function<void(const ConversationChange&)> changed_;
    std::vector<Conversation> threads_;
    std::deque<Bulletin> bulletins_;
};

} // namespace velmora
