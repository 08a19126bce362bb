// The outgoing messages: each sent with its own number, resent on a schedule until the addressee
// acks or rejects it or the schedule runs out, held back while the engine link is down.
#pragma once

#include "core/app/agw_sender.h"
#include "core/app/clock.h"
#include "core/messaging/message_answer_listener.h"
#include "core/messaging/message_texts.h"
#include "core/messaging/outgoing_message.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace velmora {

class MessageOutbox : public MessageAnswerListener {
public:
    static constexpr std::size_t kKeptMessages = 100;
    static constexpr int kHighestNumber = 99999; // then numbering starts again at 1

    MessageOutbox(const Clock& clock, AgwSender& sender, RetrySchedule schedule = {});

    // Called with the index of a message whose state, tries or note changed.
    void setChangeListener(std::function<void(std::size_t)> listener);

    // Adds a message to `addressee` and sends it at once if the link is up. When kKeptMessages
    // are kept the oldest goes first (see dropOldest).
    void send(const std::string& addressee, const std::string& text);
    bool isFull() const { return messages_.size() >= kKeptMessages; }
    void dropOldest();

    // The engine link's state. Messages that wait go out as soon as it is up.
    void setLinkUp(bool up);
    // Resends and gives up what is due; the program calls it about every second.
    void tick();

    void answerReceived(std::string_view from, std::string_view addressee,
                        std::string_view text) override;

    // A message that waits for its answer: the next send at once (false when none is left), or
    // no more sends (Cancelled; a late answer then changes nothing).
    bool resendNow(std::size_t index);
    bool cancel(std::size_t index);
    // Whether resendNow or cancel can act on the message.
    bool mayResend(const OutgoingMessage& message) const;
    static bool mayCancel(const OutgoingMessage& message);
    // The kept message to `addressee` (blanks around ignored) with `number`.
    [[nodiscard]] std::optional<std::size_t> find(std::string_view addressee, int number) const;
    // The messages kept from an earlier run (oldest first, at most kKeptMessages: the newest)
    // and the number the next message takes. Those still awaiting an answer go on with their
    // schedule.
    void restore(std::deque<OutgoingMessage> messages, int nextNumber);

    const std::deque<OutgoingMessage>& messages() const { return messages_; }
    const RetrySchedule& schedule() const { return schedule_; }
    // The number the next message gets. The program keeps it from run to run: a station that
    // heard number 5 from us yesterday must not take today's 5 for a repeat.
    int nextNumber() const { return nextNumber_; }
    // From 1 to kHighestNumber; anything else is ignored.
    void setNextNumber(int number);

private:
    long long now() const;
    void attempt(std::size_t index, long long now);
    void wait(std::size_t index, const char* note);
    void changed(std::size_t index);

    const Clock& clock_;
    AgwSender& sender_;
    RetrySchedule schedule_;
    MessageComposer composer_;
    std::function<void(std::size_t)> changed_;
    std::deque<OutgoingMessage> messages_;
    int nextNumber_ = 1;
    bool linkUp_ = true;
};

} // namespace velmora
