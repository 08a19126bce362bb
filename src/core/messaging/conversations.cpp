// The conversations and the bulletins.
#include "core/messaging/conversations.h"

#include "core/app/ascii_text.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <utility>

namespace velmora {

// Blanks around the addressee are trimmed before the prefix test.
bool isBulletinAddressee(std::string_view addressee) {
    return startsWithNoCase(trimBlanks(addressee), "BLN");
}

// Keeps a reference to `clock`, which must outlive this object. `sends` bounds the tries in
// hasTryLeft and stateText.
Conversations::Conversations(const Clock& clock, int sends) : clock_(clock), sends_(sends) {}

void Conversations::setChangeListener(std::function<void(const ConversationChange&)> listener) {
    changed_ = std::move(listener);
}

// A live message is stamped with the clock's time of day and counts as unread.
void Conversations::messageReceived(const ReceivedMessage& message) {
    receive(message, formatTimeOfDay(clock_.now()), true);
}

void Conversations::restoredReceived(const ReceivedMessage& message, std::string time) {
    receive(message, std::move(time), false);
}

// The bulletin test comes first, so a BLN message goes to the bulletins whether or not it is to
// the own callsign. Other messages not to the own callsign are dropped. The unread count rises
// before addEntry, which lowers it again if the oldest entry it drops was unread.
void Conversations::receive(const ReceivedMessage& message, std::string time, bool unread) {
    if (isBulletinAddressee(message.addressee)) {
        addBulletin(message, std::move(time), unread);
        return;
    }
    if (!message.toOwnCallsign) {
        return;
    }
    ThreadEntry entry;
    entry.direction = EntryDirection::Received;
    entry.time = std::move(time);
    entry.text = message.text;
    entry.number = message.number;
    entry.unread = unread;
    const std::size_t thread = threadOf(message.from);
    threads_[thread].unread += unread ? 1 : 0;
    addEntry(thread, std::move(entry));
}

// threadOf may create a thread for a new addressee, sending ThreadAdded before the entry's own
// change. The search runs from the newest entry so that an older sent entry with a reused number
// is left alone.
void Conversations::sentChanged(const OutgoingMessage& message) {
    const std::size_t thread = threadOf(message.addressee);
    std::deque<ThreadEntry>& entries = threads_[thread].entries;
    const std::string number = std::to_string(message.number);
    // The newest with the number: numbering starts again after 99999.
    const auto newest = std::find_if(entries.rbegin(), entries.rend(), [&](const ThreadEntry& e) {
        return e.direction == EntryDirection::Sent && e.number == number;
    });
    // A reverse iterator's base() points one past its element, so std::prev gives the matching
    // entry itself.
    const auto known = newest == entries.rend() ? entries.end() : std::prev(newest.base());
    ThreadEntry entry;
    entry.direction = EntryDirection::Sent;
    entry.time = message.time;
    entry.text = message.text;
    entry.number = number;
    entry.state = message.state;
    entry.tries = message.tries;
    entry.dueAt = message.dueAt;
    entry.waitNote = message.waitNote;
    // An unknown number is appended like a new entry. A known one is replaced in place, keeping
    // its index, which EntryChanged reports.
    if (known == entries.end()) {
        addEntry(thread, std::move(entry));
        return;
    }
    *known = std::move(entry);
    changed(ConversationChange::EntryChanged, thread,
            static_cast<std::size_t>(known - entries.begin()));
}

void Conversations::addEntry(std::size_t thread, ThreadEntry entry) {
    Conversation& conversation = threads_[thread];
    // When the thread is full, the oldest entry goes and its unread mark is subtracted, so the
    // count keeps matching the unread entries. The indices of earlier entries then shift down by
    // one.
    if (conversation.entries.size() == kKeptEntries) {
        conversation.unread -= conversation.entries.front().unread ? 1 : 0;
        conversation.entries.pop_front();
    }
    conversation.entries.push_back(std::move(entry));
    changed(ConversationChange::EntryAdded, thread, conversation.entries.size() - 1);
}

// A bulletin is sent again and again; only a new sender or text is news.
void Conversations::addBulletin(const ReceivedMessage& message, std::string time, bool unread) {
    // A repeat with the same trimmed sender, trimmed addressee and exact text is ignored with no
    // change event. When the list is full, the oldest bulletin goes.
    const std::string_view from = trimBlanks(message.from);
    const std::string_view addressee = trimBlanks(message.addressee);
    const bool known = std::any_of(bulletins_.begin(), bulletins_.end(), [&](const Bulletin& b) {
        return b.from == from && b.addressee == addressee && b.text == message.text;
    });
    if (known) {
        return;
    }
    if (bulletins_.size() == kKeptBulletins) {
        bulletins_.pop_front();
    }
    bulletins_.push_back({std::move(time), std::string(from), std::string(addressee),
                          std::string(message.text), unread});
    changed(ConversationChange::BulletinAdded);
}

// The trimmed callsign is compared exactly, so case matters. When nothing matches, the result is
// threads_.size().
std::size_t Conversations::findThread(std::string_view correspondent) const {
    const std::string_view call = trimBlanks(correspondent);
    const auto found = std::find_if(threads_.begin(), threads_.end(),
                                    [&](const Conversation& c) { return c.correspondent == call; });
    return static_cast<std::size_t>(found - threads_.begin());
}

// When no thread matches, the index found equals the old size, which becomes the new thread's
// index after push_back.
std::size_t Conversations::threadOf(std::string_view correspondent) {
    const std::size_t found = findThread(correspondent);
    if (found < threads_.size()) {
        return found;
    }
    threads_.push_back({std::string(trimBlanks(correspondent)), {}, 0});
    changed(ConversationChange::ThreadAdded, found);
    return found;
}

// An out-of-range thread or one with nothing unread is left alone, with no event.
void Conversations::markRead(std::size_t thread) {
    if (thread >= threads_.size() || threads_[thread].unread == 0) {
        return;
    }
    for (ThreadEntry& entry : threads_[thread].entries) {
        entry.unread = false;
    }
    threads_[thread].unread = 0;
    changed(ConversationChange::ReadChanged, thread);
}

void Conversations::markBulletinsRead() {
    if (unreadBulletins() == 0) {
        return;
    }
    for (Bulletin& bulletin : bulletins_) {
        bulletin.unread = false;
    }
    // For bulletins, ReadChanged carries threads_.size() as its thread, an index no thread has.
    changed(ConversationChange::ReadChanged, threads_.size());
}

int Conversations::unreadMessages() const {
    return std::accumulate(threads_.begin(), threads_.end(), 0,
                           [](int sum, const Conversation& c) { return sum + c.unread; });
}

int Conversations::unreadBulletins() const {
    return static_cast<int>(std::count_if(bulletins_.begin(), bulletins_.end(),
                                          [](const Bulletin& b) { return b.unread; }));
}

// Only Sent and WaitingForLink count as waiting.
bool Conversations::isWaiting(const ThreadEntry& entry) {
    return entry.direction == EntryDirection::Sent &&
           (entry.state == SendState::Sent || entry.state == SendState::WaitingForLink);
}

bool Conversations::hasTryLeft(const ThreadEntry& entry) const {
    return isWaiting(entry) && entry.tries < sends_;
}

// Seconds until dueAt, never below 0. For example, tries 2 with sends 5 and dueAt 40 s after `now`
// gives "try 2 of 5, next in 40 s". At tries 5 the text says "gives up in" instead.
std::string Conversations::stateText(const ThreadEntry& entry, long long now) const {
    if (entry.direction == EntryDirection::Received) {
        return {};
    }
    const auto seconds = std::to_string(std::max(0LL, entry.dueAt - now));
    switch (entry.state) {
    case SendState::WaitingForLink:
        return "waiting: " +
               (entry.waitNote.empty() ? std::string("not sent yet") : entry.waitNote);
    case SendState::Sent:
        return "try " + std::to_string(entry.tries) + " of " + std::to_string(sends_) +
               (entry.tries < sends_ ? ", next in " : ", gives up in ") + seconds + " s";
    case SendState::Acknowledged:
        return "acknowledged";
    case SendState::Rejected:
        return "rejected";
    case SendState::Failed:
        return "failed";
    case SendState::Cancelled:
        return "cancelled";
    }
    return {};
}

// With no listener set, the change is dropped.
void Conversations::changed(ConversationChange::What what, std::size_t thread, std::size_t entry) {
    if (changed_) {
        changed_({what, thread, entry});
    }
}

} // namespace velmora
