// The outgoing messages and their resends.
#include "core/messaging/message_outbox.h"

#include "core/app/ascii_text.h"

#include <utility>

namespace velmora {

namespace {

// The frame that send gets from the composer starts with this field, so send cuts this many
// characters off the front to get the message text.
constexpr std::size_t kAddresseeFieldLength = 11; // ":", 9 characters, ":"
constexpr const char* kLinkDownNote = "engine not connected";
constexpr const char* kNotTakenNote = "engine did not take it";
// A frame the engine refused while connected is offered again this much later, not at every
// tick: each refusal is a note on the status line.
constexpr long long kRefusedRetrySeconds = 5;

// A message with no send the engine took never went out, so an answer with its number cannot be
// meant for it. Failed, Cancelled and answered messages are left out too, so a late answer changes
// nothing for them.
bool isAwaitingAnswer(const OutgoingMessage& message) {
    return message.tries > 0 &&
           (message.state == SendState::Sent || message.state == SendState::WaitingForLink);
}

} // namespace

MessageOutbox::MessageOutbox(const Clock& clock, AgwSender& sender, RetrySchedule schedule)
    : clock_(clock), sender_(sender), schedule_(std::move(schedule)), composer_(clock) {}

void MessageOutbox::setChangeListener(std::function<void(std::size_t)> listener) {
    changed_ = std::move(listener);
}

void MessageOutbox::send(const std::string& addressee, const std::string& text) {
    // When the outbox is full, pop_front drops the front message, so the index of every earlier
    // kept message goes down by one.
    if (isFull()) {
        dropOldest();
    }
    // The frame is built with nextNumber_ before it advances, so the stored number is the one
    // inside the frame.
    const std::string frame = composer_.constructMessage(addressee, text, nextNumber_);
    OutgoingMessage message;
    message.time = formatTimeOfDay(clock_.now());
    message.addressee = addressee;
    message.number = nextNumber_;
    // The text is what lies between the addressee field and the last "{". For example, ":AB
    // :Hi 10:15:00{7" gives "Hi 10:15:00".
    message.text = frame.substr(kAddresseeFieldLength, frame.rfind('{') - kAddresseeFieldLength);
    message.frame = frame;
    messages_.push_back(std::move(message));
    // After 99999 the number wraps to 1, never to 0.
    nextNumber_ = nextNumber_ == kHighestNumber ? 1 : nextNumber_ + 1;
    // The new message is the last in the deque. If the link is down, attempt only marks it
    // WaitingForLink, due at once.
    attempt(messages_.size() - 1, now());
}

void MessageOutbox::dropOldest() {
    if (!messages_.empty()) {
        messages_.pop_front();
    }
}

// Only the newest kKeptMessages are kept, and an out-of-range number becomes 1. Nothing is sent
// and no listener is called here; the next tick picks up whatever is already due.
void MessageOutbox::restore(std::deque<OutgoingMessage> messages, int nextNumber) {
    while (messages.size() > kKeptMessages) {
        messages.pop_front();
    }
    messages_ = std::move(messages);
    nextNumber_ = nextNumber >= 1 && nextNumber <= kHighestNumber ? nextNumber : 1;
}

void MessageOutbox::setLinkUp(bool up) {
    linkUp_ = up;
    // Going up runs tick at once, so waiting messages leave without waiting for the next tick.
    // Going down only affects later attempts, which then find the link down.
    if (up) {
        tick();
    }
}

// A resend that is due goes out, or waits while the link is down; after the last send's wait
// the message has failed.
void MessageOutbox::tick() {
    const long long time = now();
    const int sends = schedule_.sends();
    for (std::size_t i = 0; i < messages_.size(); ++i) {
        OutgoingMessage& message = messages_[i];
        // While the link is down, tick makes no attempt for a waiting message, and a refused frame
        // waits until its dueAt, kRefusedRetrySeconds later.
        if (message.state == SendState::WaitingForLink && linkUp_ && time >= message.dueAt) {
            attempt(i, time);
        } else if (message.state == SendState::Sent && time >= message.dueAt) {
            // tries reaching sends means every send was made and the give-up wait has passed. With
            // the default schedule, the fifth send sets dueAt 248 seconds on, and the tick after
            // that marks the message Failed.
            if (message.tries >= sends) {
                message.state = SendState::Failed;
                changed(i);
            } else {
                attempt(i, time);
            }
        }
    }
}

void MessageOutbox::attempt(std::size_t index, long long time) {
    OutgoingMessage& message = messages_[index];
    if (!linkUp_) {
        message.dueAt = time; // as soon as the link is up
        wait(index, kLinkDownNote);
        return;
    }
    // A refused frame does not count as a try, so the schedule does not advance.
    if (!sender_.SendAGW(message.frame)) {
        message.dueAt = time + kRefusedRetrySeconds;
        wait(index, kNotTakenNote);
        return;
    }
    // done counts the sends before this one, and it picks the wait that follows. The first send
    // waits resendAfterSeconds[0] (31 by default). The fifth has done 4, past the four entries, so
    // it takes giveUpAfterSeconds.
    const auto resends = schedule_.resendAfterSeconds.size();
    const auto done = static_cast<std::size_t>(message.tries);
    message.dueAt =
        time + (done < resends ? schedule_.resendAfterSeconds[done] : schedule_.giveUpAfterSeconds);
    ++message.tries;
    message.state = SendState::Sent;
    message.waitNote.clear();
    changed(index);
}

void MessageOutbox::wait(std::size_t index, const char* note) {
    OutgoingMessage& message = messages_[index];
    // The same state and the same note again send no change notice, so a link that stays down is
    // not reported on every attempt.
    if (message.state == SendState::WaitingForLink && message.waitNote == note) {
        return;
    }
    message.state = SendState::WaitingForLink;
    message.waitNote = note;
    changed(index);
}

void MessageOutbox::answerReceived(std::string_view from, std::string_view /*addressee*/,
                                   std::string_view text) {
    // Both sides are compared with blanks trimmed, and the number as text. "ack007" therefore does
    // not match message 7. Every awaiting message that matches changes, which can be more than one
    // after the numbers wrap.
    const auto answer = readMessageAnswer(text);
    if (!answer) {
        return;
    }
    const std::string_view sender = trimBlanks(from);
    for (std::size_t i = 0; i < messages_.size(); ++i) {
        OutgoingMessage& message = messages_[i];
        if (isAwaitingAnswer(message) && trimBlanks(message.addressee) == sender &&
            std::to_string(message.number) == answer->number) {
            message.state = answer->accepted ? SendState::Acknowledged : SendState::Rejected;
            message.waitNote.clear();
            changed(i);
        }
    }
}

bool MessageOutbox::mayResend(const OutgoingMessage& message) const {
    // The state must still allow a cancel, and at least one send must be left. attempt takes the
    // next wait from tries, so the schedule goes on from this send.
    return mayCancel(message) && message.tries < schedule_.sends();
}

bool MessageOutbox::mayCancel(const OutgoingMessage& message) {
    return message.state == SendState::Sent || message.state == SendState::WaitingForLink;
}

// The try brought forward: the schedule goes on from it.
bool MessageOutbox::resendNow(std::size_t index) {
    if (index >= messages_.size() || !mayResend(messages_[index])) {
        return false;
    }
    attempt(index, now());
    return true;
}

bool MessageOutbox::cancel(std::size_t index) {
    // Only Sent or WaitingForLink messages can be cancelled. After that, tick skips the message
    // and isAwaitingAnswer refuses it.
    if (index >= messages_.size() || !mayCancel(messages_[index])) {
        return false;
    }
    messages_[index].state = SendState::Cancelled;
    messages_[index].waitNote.clear();
    changed(index);
    return true;
}

// The oldest kept message that matches wins.
std::optional<std::size_t> MessageOutbox::find(std::string_view addressee, int number) const {
    for (std::size_t i = 0; i < messages_.size(); ++i) {
        if (messages_[i].number == number &&
            trimBlanks(messages_[i].addressee) == trimBlanks(addressee)) {
            return i;
        }
    }
    return std::nullopt;
}

void MessageOutbox::setNextNumber(int number) {
    if (number >= 1 && number <= kHighestNumber) {
        nextNumber_ = number;
    }
}

long long MessageOutbox::now() const {
    // These are whole seconds, the same unit as dueAt and the schedule's waits.
    return secondsSinceEpoch(clock_.now());
}

void MessageOutbox::changed(std::size_t index) {
    // With no listener set, changes are not reported.
    if (changed_) {
        changed_(index);
    }
}

} // namespace velmora
