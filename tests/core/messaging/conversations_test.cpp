// The conversation threads fed by reception and the outbox: order, states, unread counts and the
// bulletins apart.
#include "core/messaging/conversations.h"
#include "core/messaging/message_outbox.h"
#include "support/fakes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

using Texts = std::vector<std::string>;

// An outbox whose every change reaches the threads, as the program wires them.
struct ThreadsFixture {
    testing::FakeClock clock;
    testing::RecordingSender sender;
    MessageOutbox outbox{clock, sender};
    // Declared after outbox because members are initialised in declaration order, and book needs
    // the outbox's schedule sends when it is built.
    Conversations book{clock, outbox.schedule().sends()};
    std::vector<ConversationChange> changes;

    ThreadsFixture() {
        // Passes each changed outbox message, found by its index, to the threads so sent entries
        // keep the outbox's state.
        outbox.setChangeListener([this](std::size_t i) { book.sentChanged(outbox.messages()[i]); });
        // Every change is recorded so a test can check how many were raised and of what kind.
        book.setChangeListener([this](const ConversationChange& c) { changes.push_back(c); });
    }
    void receive(const char* from, const char* to, const char* text, const char* number = "1") {
        // The message counts as addressed to the own station only when `to` is exactly "N0CALL-9";
        // the number defaults to "1", and bulletins pass an empty one.
        book.messageReceived({from, to, text, number, std::string_view(to) == "N0CALL-9"});
    }
    // Only the seconds field moves; callers that go past a minute use addMinutes themselves.
    void later(int seconds) { clock.time.second += seconds; }
    long long now() const { return secondsSinceEpoch(clock.now()); }

    // "<" received, ">" sent with its state.
    Texts thread(const char* correspondent) const {
        Texts lines;
        const std::size_t index = book.findThread(correspondent);
        // findThread returns the thread count when there is no such correspondent, which gives an
        // empty list.
        if (index == book.threads().size()) {
            return lines;
        }
        // Sent texts carry an appended time, such as "Hi 14:03:22", so cutting at the first space
        // leaves just the one-word message before its state text.
        for (const ThreadEntry& e : book.threads()[index].entries) {
            lines.push_back(e.direction == EntryDirection::Received
                                ? "< " + e.text
                                : "> " + e.text.substr(0, e.text.find(' ')) + " (" +
                                      book.stateText(e, now()) + ")");
        }
        return lines;
    }
};

TEST(Conversations, OneThreadPerCorrespondentInTheOrderThingsHappened) {
    ThreadsFixture f;
    // The trailing blank in "AB1CD-9 " is dropped, so the later "AB1CD-9" messages join the same
    // thread.
    f.receive("AB1CD-9 ", "N0CALL-9", "Hello");
    f.outbox.send("AB1CD-9", "Hi");
    f.receive("XY9Z", "N0CALL-9", "Other");
    f.receive("AB1CD-9", "N0CALL-9", "How");
    // Addressed to another station, so this message opens no thread for QQ1QQ.
    f.receive("AB1CD-9", "QQ1QQ", "Not to me");
    f.outbox.send("NEW1", "First");

    ASSERT_EQ(f.book.threads().size(), 3u);
    EXPECT_EQ(f.book.threads()[0].correspondent, "AB1CD-9");
    // A fresh send is on try 1, and its first resend falls 31 s after sending.
    EXPECT_EQ(f.thread("AB1CD-9"), (Texts{"< Hello", "> Hi (try 1 of 5, next in 31 s)", "< How"}));
    EXPECT_EQ(f.thread("XY9Z"), Texts{"< Other"});
    EXPECT_EQ(f.thread("NEW1"), Texts{"> First (try 1 of 5, next in 31 s)"});
    EXPECT_EQ(f.thread("QQ1QQ"), Texts{});
}

TEST(Conversations, SentEntriesFollowTheOutboxInTheirPlace) {
    ThreadsFixture f;
    f.outbox.send("AB1CD-9", "One");
    f.outbox.send("AB1CD-9", "Two");
    f.outbox.send("AB1CD-9", "Three");
    f.outbox.send("AB1CD-9", "Four");
    f.later(10);
    // Ten seconds after sending, the first resend is 31 - 10 = 21 s away.
    EXPECT_EQ(f.thread("AB1CD-9")[0], "> One (try 1 of 5, next in 21 s)");

    f.later(21);
    f.outbox.tick();
    f.later(2);
    // At second 33 Two is acknowledged and Three rejected; index 3 (Four) is then cancelled, and
    // One, resent at 31, is next due at 93, which is 60 s on.
    f.outbox.answerReceived("AB1CD-9", "N0CALL-9", "ack2");
    f.outbox.answerReceived("AB1CD-9", "N0CALL-9", "rej3");
    ASSERT_TRUE(f.outbox.cancel(3));
    EXPECT_EQ(f.thread("AB1CD-9"),
              (Texts{"> One (try 2 of 5, next in 60 s)", "> Two (acknowledged)",
                     "> Three (rejected)", "> Four (cancelled)"}));
    EXPECT_FALSE(f.outbox.mayCancel(f.outbox.messages()[3]));

    // The resend intervals double (31, 62, 124, 248), so a try brought forward starts the next
    // interval from now.
    ASSERT_TRUE(f.outbox.resendNow(0)); // the third try at once, the fourth 124 s on
    EXPECT_EQ(f.thread("AB1CD-9")[0], "> One (try 3 of 5, next in 124 s)");
    EXPECT_TRUE(f.outbox.resendNow(0));
    EXPECT_TRUE(f.outbox.resendNow(0));
    EXPECT_EQ(f.thread("AB1CD-9")[0], "> One (try 5 of 5, gives up in 248 s)");
    EXPECT_FALSE(f.outbox.resendNow(0)); // no try left
    // Moving on the full 248 s, split into seconds and minutes, lets the last try run out and the
    // message fail.
    f.later(248 % 60);
    f.clock.time = addMinutes(f.clock.time, 248 / 60);
    f.outbox.tick();
    EXPECT_EQ(f.thread("AB1CD-9")[0], "> One (failed)");
    // Four first sends, all four resent at 31 s before any answer, and three tries brought forward
    // by resendNow.
    EXPECT_EQ(f.sender.sent.size(), 4u + 4u + 3u); // first sends, resends at 31 s, brought forward

    f.sender.accept = false;
    // With the link down and the sender refusing, a new message waits, and its thread entry shows
    // the outbox's wait note.
    f.outbox.setLinkUp(false);
    f.outbox.send("AB1CD-9", "Five");
    EXPECT_EQ(f.thread("AB1CD-9").back(), "> Five (waiting: engine not connected)");
    EXPECT_EQ(f.book.threads()[0].entries.size(), 5u);
}

TEST(Conversations, CountsUnreadMessagesPerThreadUntilRead) {
    ThreadsFixture f;
    f.receive("AB1CD-9", "N0CALL-9", "One");
    f.receive("AB1CD-9", "N0CALL-9", "Two");
    f.receive("XY9Z", "N0CALL-9", "Three");
    // A sent entry joins XY9Z's thread but is never counted as unread.
    f.outbox.send("XY9Z", "Answer"); // what we send is never unread
    EXPECT_EQ(f.book.threads()[0].unread, 2);
    EXPECT_EQ(f.book.threads()[1].unread, 1);
    EXPECT_EQ(f.book.unreadMessages(), 3);

    f.changes.clear();
    f.book.markRead(0);
    // The second call has nothing left to clear, so exactly one ReadChanged is raised, for thread
    // 0.
    f.book.markRead(0); // nothing more to read: no change
    EXPECT_EQ(f.book.unreadMessages(), 1);
    EXPECT_FALSE(f.book.threads()[0].entries[1].unread);
    ASSERT_EQ(f.changes.size(), 1u);
    EXPECT_EQ(f.changes[0].what, ConversationChange::ReadChanged);
    EXPECT_EQ(f.changes[0].thread, 0u);
}

TEST(Conversations, BulletinsAndAnnouncementsApartOncePerSenderAndText) {
    ThreadsFixture f;
    // BLN addressees, in either case and with or without a number, go to the bulletins and never
    // open a thread.
    f.receive("AB1CD-9", "BLN1", "Net at 8", "");
    // The same sender and text again is dropped; the same text from XY9Z is kept, so there are
    // four bulletins: two "Net at 8", then BLNA, then "Storm".
    f.receive("AB1CD-9", "BLN1", "Net at 8", ""); // sent again later: no news
    f.receive("XY9Z", "BLN1", "Net at 8", "");
    f.receive("AB1CD-9", "BLNA", "Hamfest Sunday", "");
    f.receive("AB1CD-9", "bln2wx", "Storm", "4");
    f.receive("AB1CD-9", "N0CALL-9", "To me");
    EXPECT_EQ(f.thread("AB1CD-9"), Texts{"< To me"});
    EXPECT_EQ(f.book.threads().size(), 1u);
    ASSERT_EQ(f.book.bulletins().size(), 4u);
    EXPECT_EQ(f.book.bulletins()[2].addressee, "BLNA");
    EXPECT_EQ(f.book.bulletins()[3].text, "Storm");
    EXPECT_EQ(f.book.unreadBulletins(), 4);
    EXPECT_EQ(f.book.unreadMessages(), 1);
    // Marking the bulletins read leaves the thread's unread count alone.
    f.book.markBulletinsRead();
    EXPECT_EQ(f.book.unreadBulletins(), 0);
    EXPECT_EQ(f.book.unreadMessages(), 1);
}

TEST(Conversations, KeepsTheNewestEntriesAndCountsOnlyTheUnreadKept) {
    ThreadsFixture f;
    // Three more than are kept are received, so the oldest three ("0" to "2") are dropped.
    for (std::size_t i = 0; i < Conversations::kKeptEntries + 3; ++i) {
        f.receive("AB1CD-9", "N0CALL-9", std::to_string(i).c_str());
    }
    const Conversation& thread = f.book.threads()[0];
    ASSERT_EQ(thread.entries.size(), Conversations::kKeptEntries);
    EXPECT_EQ(thread.entries.front().text, "3");
    // The dropped entries were unread, but only the kept ones are counted.
    EXPECT_EQ(thread.unread, static_cast<int>(Conversations::kKeptEntries));
}

TEST(MessageOutbox, NumberingGoesOnFromTheNumberGiven) {
    testing::FakeClock clock;
    testing::RecordingSender sender;
    MessageOutbox outbox(clock, sender);
    outbox.setNextNumber(4711);
    // Neither 0 nor kHighestNumber + 1 replaces the 4711 set before.
    outbox.setNextNumber(0); // out of range: ignored
    outbox.setNextNumber(MessageOutbox::kHighestNumber + 1);
    outbox.send("AB1CD-9", "x");
    // The frame is a colon, the addressee padded to nine characters and a colon, then the text
    // with the time appended, then "{" and the number.
    EXPECT_EQ(sender.sent.back(), ":AB1CD-9  :x 14:03:22{4711");
    EXPECT_EQ(outbox.nextNumber(), 4712);
    // A leading blank on the callsign still finds the message; 4712 has not been sent yet, so it
    // is not found.
    EXPECT_EQ(outbox.find(" AB1CD-9", 4711), std::optional<std::size_t>(0));
    EXPECT_EQ(outbox.find("AB1CD-9", 4712), std::nullopt);
}

} // namespace
} // namespace velmora
