// The outgoing messages on a fake clock: resend schedule, acks and rejects, the link going down.
#include "core/messaging/message_outbox.h"
#include "support/fakes.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr const char* kAddressee = "AB1CD-9";

// When the seconds reach 60, a minute is added and the seconds go back to 0, so the fake clock
// keeps a valid time.
void advanceOneSecond(testing::FakeClock& clock) {
    if (++clock.time.second == 60) {
        clock.time = addMinutes(clock.time, 1);
        clock.time.second = 0;
    }
}

// Something that happens at a second after the first send was asked for.
struct Event {
    // Seconds counted from the first send, the same scale as the clock loop in play.
    int at;
    enum { Answer, LinkDown, LinkUp } what;
    // Link events use neither the sender nor the text, so both have defaults.
    std::string from = kAddressee;
    std::string text = {};
};

// One run's events and the results expected from it.
struct Scenario {
    const char* name;
    std::vector<Event> events;
    std::vector<int> sendTimes;
    SendState end;
    int endsAt; // the second the message reached its end state
};

// Sends one message at second 0 and runs the clock a second at a time for 800 seconds.
struct Outcome {
    // One entry per frame sent, holding the second it went out, so a second with two frames would
    // appear twice.
    std::vector<int> sendTimes;
    SendState state = SendState::WaitingForLink;
    // Stays empty while the message is Sent or WaitingForLink.
    std::optional<int> endsAt;
};

// Within each second, the events are applied first, then the send at second 0, then tick, so a
// LinkDown at 0 makes the very first send wait.
Outcome play(const std::vector<Event>& events) {
    testing::FakeClock clock;
    testing::RecordingSender sender;
    MessageOutbox outbox(clock, sender);
    Outcome run;
    for (int t = 0; t <= 800; ++t) {
        const std::size_t before = sender.sent.size();
        for (const Event& event : events) {
            if (event.at != t) {
                continue;
            }
            if (event.what == Event::Answer) {
                // A blank is added after the sender to show that padding on the answering callsign
                // is ignored.
                outbox.answerReceived(event.from + " ", "N0CALL", event.text);
            } else {
                // A link event also sets whether the sender takes frames, so the outbox's view of
                // the link and the engine agree.
                sender.accept = event.what == Event::LinkUp;
                outbox.setLinkUp(sender.accept);
            }
        }
        if (t == 0) {
            outbox.send(kAddressee, "Hello");
        }
        outbox.tick();
        // Only the frames added this second are counted, each at time t.
        for (std::size_t i = before; i < sender.sent.size(); ++i) {
            run.sendTimes.push_back(t);
        }
        const SendState state = outbox.messages().front().state;
        // The second of the first end state is kept; any later change of state does not move it.
        if (state != SendState::Sent && state != SendState::WaitingForLink && !run.endsAt) {
            run.endsAt = t;
        }
        run.state = state;
        advanceOneSecond(clock);
    }
    return run;
}

TEST(MessageOutbox, ResendsOnScheduleUntilAnsweredOrOutOfTries) {
    using E = Event;
    // Each gap doubles (31, 62, 124, 248); with no answer the message fails 248 s after the fifth
    // try, at 465 + 248 = 713.
    const std::vector<int> allTries{0, 31, 93, 217, 465};
    // Matching: an upper-case "ACK1" counts, but a different number, "AB1CD-8", a bare "AB1CD",
    // "ack" with no number or "ack12" do not. With the link down from 0 to 100, the schedule
    // starts at the real send, so the resend is at 131. A resend due at 31 while the link is down
    // goes out when it comes back at 50, and the next at 50 + 62 = 112.
    const Scenario scenarios[] = {
        {"ack on the first try",
         {{5, E::Answer, kAddressee, "ack1"}},
         {0},
         SendState::Acknowledged,
         5},
        {"ack in another case, after a retry",
         {{40, E::Answer, kAddressee, "ACK1"}},
         {0, 31},
         SendState::Acknowledged,
         40},
        {"never acked", {}, allTries, SendState::Failed, 713},
        {"rejected", {{10, E::Answer, kAddressee, "rej1"}}, {0}, SendState::Rejected, 10},
        {"ack of another number, from another station, or to a string that is no ack",
         {{10, E::Answer, kAddressee, "ack2"},
          {11, E::Answer, "AB1CD-8", "ack1"},
          {12, E::Answer, "AB1CD", "ack1"},
          {13, E::Answer, kAddressee, "ack"},
          {14, E::Answer, kAddressee, "ack12"}},
         allTries,
         SendState::Failed,
         713},
        {"link down at send time, up later",
         {{0, E::LinkDown}, {100, E::LinkUp}, {135, E::Answer, kAddressee, "ack1"}},
         {100, 131},
         SendState::Acknowledged,
         135},
        {"link down over a resend",
         {{20, E::LinkDown}, {50, E::LinkUp}, {113, E::Answer, kAddressee, "ack1"}},
         {0, 50, 112},
         SendState::Acknowledged,
         113},
    };
    for (const Scenario& scenario : scenarios) {
        const Outcome run = play(scenario.events);
        EXPECT_EQ(run.sendTimes, scenario.sendTimes) << scenario.name;
        EXPECT_EQ(run.state, scenario.end) << scenario.name;
        EXPECT_EQ(run.endsAt, scenario.endsAt) << scenario.name;
    }
}

TEST(MessageOutbox, ALateAnswerChangesNothingOnceTheMessageHasEnded) {
    // Once rejected at second 5, the ack at second 6 finds the message ended and is ignored.
    const Outcome run =
        play({{5, Event::Answer, kAddressee, "rej1"}, {6, Event::Answer, kAddressee, "ack1"}});
    EXPECT_EQ(run.state, SendState::Rejected);
}

TEST(MessageOutbox, WaitsForTheLinkWithItsReasonAndSendsWhenItComesUp) {
    testing::FakeClock clock;
    testing::RecordingSender sender;
    MessageOutbox outbox(clock, sender);
    std::vector<std::size_t> changes;
    outbox.setChangeListener([&](std::size_t index) { changes.push_back(index); });

    // The link is down before the send, so tick sends nothing and no try is counted.
    outbox.setLinkUp(false);
    outbox.send(kAddressee, "Hello");
    outbox.tick();
    EXPECT_TRUE(sender.sent.empty());
    EXPECT_EQ(outbox.messages()[0].state, SendState::WaitingForLink);
    EXPECT_EQ(outbox.messages()[0].waitNote, "engine not connected");
    EXPECT_EQ(outbox.messages()[0].tries, 0);

    // Up as far as the program knows, but the engine refuses the frame: waiting still.
    sender.accept = false;
    // Bringing the link up offers the waiting frame at once, and the refusal changes the wait
    // note.
    outbox.setLinkUp(true);
    EXPECT_EQ(outbox.messages()[0].waitNote, "engine did not take it");

    // Offered again a few seconds later, not at every tick.
    sender.accept = true;
    // Four seconds after the refusal is too soon; the frame is offered again at the fifth second.
    clock.time.second += 4;
    outbox.tick();
    EXPECT_TRUE(sender.sent.empty());
    clock.time.second += 1;
    outbox.tick();
    EXPECT_EQ(sender.sent, std::vector<std::string>{":AB1CD-9  :Hello 14:03:22{1"});
    EXPECT_EQ(outbox.messages()[0].state, SendState::Sent);
    EXPECT_EQ(outbox.messages()[0].tries, 1);
    EXPECT_EQ(outbox.messages()[0].waitNote, "");
    // Three notifications, all for message index 0.
    EXPECT_EQ(changes, (std::vector<std::size_t>{0, 0, 0}));
}

TEST(MessageOutbox, NumbersMessagesFromOneAndWrapsBelowOneHundredThousand) {
    testing::FakeClock clock;
    testing::RecordingSender sender;
    MessageOutbox outbox(clock, sender);
    outbox.send("N0CALL", "first");
    outbox.send(kAddressee, "second");
    // Numbers start at 1, and an addressee shorter than nine characters, such as "N0CALL", is
    // padded with blanks.
    EXPECT_EQ(sender.sent, (std::vector<std::string>{":N0CALL   :first 14:03:22{1",
                                                     ":AB1CD-9  :second 14:03:22{2"}));
    const OutgoingMessage& second = outbox.messages()[1];
    EXPECT_EQ(second.number, 2);
    EXPECT_EQ(second.text, "second 14:03:22");
    EXPECT_EQ(second.time, "14:03:22");

    // Sends until the next number is kHighestNumber, so "last" goes out as 99999 and the number
    // after it wraps to 1, not 0.
    while (outbox.nextNumber() != MessageOutbox::kHighestNumber) {
        outbox.send(kAddressee, "x");
    }
    outbox.send(kAddressee, "last");
    EXPECT_EQ(sender.sent.back(), ":AB1CD-9  :last 14:03:22{99999");
    EXPECT_EQ(outbox.nextNumber(), 1);
    outbox.send(kAddressee, "again");
    EXPECT_EQ(sender.sent.back(), ":AB1CD-9  :again 14:03:22{1");
}

TEST(MessageOutbox, KeepsTheNewestMessagesOnly) {
    testing::FakeClock clock;
    testing::RecordingSender sender;
    MessageOutbox outbox(clock, sender);
    // One more than kKeptMessages is sent, so message 1 is dropped; the front is 2 and the back is
    // 101.
    for (std::size_t i = 0; i <= MessageOutbox::kKeptMessages; ++i) {
        outbox.send(kAddressee, "x");
    }
    ASSERT_EQ(outbox.messages().size(), MessageOutbox::kKeptMessages);
    EXPECT_EQ(outbox.messages().front().number, 2);
    EXPECT_EQ(outbox.messages().back().number, 101);
}

TEST(RetrySchedule, DoublingFromAFirstIntervalKeepsTheDefaultsShape) {
    const RetrySchedule normal;
    const RetrySchedule doubled = RetrySchedule::doublingFrom(RetrySchedule::kFirstResendSeconds);
    EXPECT_EQ(doubled.resendAfterSeconds, normal.resendAfterSeconds);
    EXPECT_EQ(doubled.giveUpAfterSeconds, normal.giveUpAfterSeconds);
    // doublingFrom(2) gives four intervals, one before each of the five tries after the first.
    EXPECT_EQ(RetrySchedule::doublingFrom(2).resendAfterSeconds, (std::vector<int>{2, 4, 8, 16}));
}

} // namespace
} // namespace velmora

namespace velmora {
namespace {

// Messages kept from an earlier run: the newest kKeptMessages, numbering going on from the number
// given (1 when it is out of range), one still awaiting its ack resent when it is due.
TEST(MessageOutboxRestore, GoesOnWhereTheEarlierRunStopped) {
    testing::FakeClock clock;
    testing::RecordingSender sender;
    MessageOutbox outbox(clock, sender);
    // Numbered 1 to kKeptMessages + 1, all acknowledged except the last, which is awaiting its ack
    // and due now.
    std::deque<OutgoingMessage> kept(MessageOutbox::kKeptMessages + 1);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        kept[i].number = static_cast<int>(i + 1);
        kept[i].state = SendState::Acknowledged;
    }
    kept.back().state = SendState::Sent;
    kept.back().tries = 1;
    kept.back().frame = ":AB1CD-9  :Hello 14:03:22{101";
    kept.back().dueAt = secondsSinceEpoch(clock.now());
    outbox.restore(kept, 102);
    // Only the newest kKeptMessages are kept, so message 1 is dropped.
    ASSERT_EQ(outbox.messages().size(), MessageOutbox::kKeptMessages);
    EXPECT_EQ(outbox.messages().front().number, 2);
    EXPECT_EQ(outbox.nextNumber(), 102);
    outbox.tick();
    // The stored frame is resent unchanged, and the kept try count goes from 1 to 2.
    EXPECT_EQ(sender.sent, std::vector<std::string>{kept.back().frame});
    EXPECT_EQ(outbox.messages().back().tries, 2);

    // Unlike setNextNumber, which ignores these values, restore sets the next number to 1 for 0 or
    // kHighestNumber + 1.
    for (const int number : {0, MessageOutbox::kHighestNumber + 1}) {
        outbox.restore({}, number);
        EXPECT_EQ(outbox.nextNumber(), 1) << number;
    }
}

} // namespace
} // namespace velmora
