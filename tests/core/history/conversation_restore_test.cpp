// The conversations rebuilt at start-up from the restored messages: the same threads in the same
// order as before the restart, all read, and only what arrives later is new.
#include "core/messaging/conversations.h"
#include "core/messaging/message_outbox.h"
#include "history_fixture.h"

#include <gmock/gmock.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

using ::testing::ElementsAre;
using testing::HistoryTest;
using testing::RecordedStation;
using Lines = std::vector<std::string>;

// "CALL < text @time" received, "CALL > text [state, tries] @time" sent, "BLN1 from: text".
Lines conversationLines(const Conversations& book) {
    // Builds one line per thread entry, in the book's thread order and each thread's entry order,
    // then one line per bulletin. Comparing two such lists therefore checks both order and
    // content.
    Lines lines;
    for (const Conversation& thread : book.threads()) {
        for (const ThreadEntry& e : thread.entries) {
            lines.push_back(thread.correspondent +
                            (e.direction == EntryDirection::Received
                                 ? " < " + e.text
                                 : " > " + e.text + " [" + std::string(sendStateName(e.state)) +
                                       ", " + std::to_string(e.tries) + "]") +
                            " @" + e.time);
        }
    }
    for (const Bulletin& b : book.bulletins()) {
        lines.push_back(b.addressee + " " + b.from + ": " + b.text + " @" + b.time);
    }
    return lines;
}

// Copies the restored sent messages into a deque, the form restoreConversations takes for the
// outbox.
std::deque<OutgoingMessage> sentOf(const RestoredHistory& restored) {
    return {restored.sentMessages.begin(), restored.sentMessages.end()};
}

// Records a live session into the history database, restores it and rebuilds conversations from
// the result; the rebuilt lines must equal the live ones. The live book is fed by both reception
// listeners and by the outbox's change callback, so acks update the sent entries. The message
// addressed to AB1CD appears in neither book.
TEST_F(HistoryTest, ARestartBringsTheThreadsBackAsTheyWereAllRead) {
    RecordedStation before(clock);
    MessageOutbox outbox{clock, before.link};
    Conversations live{clock, outbox.schedule().sends()};
    before.reception.setMessageListener(&live);
    before.reception.setAnswerListener(&outbox);
    outbox.setChangeListener([&](std::size_t i) { live.sentChanged(outbox.messages()[i]); });

    before.hear("EF2GH>APRS::N0CALL-9 :Hello{12");
    advance(20);
    outbox.send("EF2GH", "Hi there");
    advance(20);
    before.hear("EF2GH>APRS::N0CALL-9 :ack1");
    before.hear("XY9Z>APRS::N0CALL-9 :Other{3");
    before.hear("GH3IJ>APRS::BLN1     :Bulletin one");
    before.hear("QQ1QQ>APRS::AB1CD    :Not to me{4");
    advance(20);
    outbox.send("XY9Z", "Reply");
    advance(20);
    before.hear("EF2GH>APRS::N0CALL-9 :Again{13");
    // The outbox and its next number are noted before take(), so the sent messages are part of
    // what gets written.
    before.recorder.noteOutbox(outbox.messages(), outbox.nextNumber());
    {
        // The database is opened in its own scope, so it is released before the restore opens it
        // again.
        auto db = open();
        ASSERT_TRUE(db->write(before.recorder.take()).ok());
    }
    RestoredHistory restored;
    ASSERT_TRUE(open()->restore({}, restored).ok());
    Conversations after{clock, outbox.schedule().sends()};
    restoreConversations(restored, sentOf(restored), "N0CALL-9", after);

    EXPECT_EQ(conversationLines(after), conversationLines(live));
    EXPECT_EQ(conversationLines(after).front(), "EF2GH < Hello @14:03:22");
    // Live counts Hello, Other and Again as unread, while the ack is not counted as a message. The
    // rebuilt book counts none.
    EXPECT_EQ(live.unreadMessages(), 3);
    EXPECT_EQ(after.unreadMessages(), 0);
    EXPECT_EQ(after.unreadBulletins(), 0);
}

// Received messages carry the whole time, sent ones only their time of day: a conversation
// across midnight keeps its order, and each side keeps its own order whatever the clock said.
TEST(ConversationRestore, TheThreadsGetTheirMessagesInTheOrderTheyHappened) {
    constexpr long long kDay = 20000LL * 24 * 3600; // a midnight
    const auto sent = [](const char* time, const char* text, int number, long long dueAt) {
        OutgoingMessage m;
        m.time = time;
        m.addressee = "AB1CD";
        m.number = number;
        m.text = text;
        m.state = SendState::Sent;
        m.tries = 1;
        m.dueAt = dueAt;
        return m;
    };
    // Only messages addressed exactly to N0CALL-9 join a thread, so the one to N0CALL is left out.
    // The BLNA entry becomes a bulletin.
    RestoredHistory restored;
    restored.messages = {{"AB1CD", "N0CALL-9", "one", "1"},
                         {"AB1CD", "N0CALL-9", "three", "2"},
                         {"ZZ9ZZ", "N0CALL", "not to me", ""},
                         {"GH3IJ", "BLNA", "announced", ""},
                         {"AB1CD", "N0CALL-9", "five (clock set back)", "3"}};
    // Times pair with the messages by index. The last one is 5 s before the second, as a clock set
    // back would give.
    restored.messageTimes = {kDay - 10, kDay + 10, kDay + 11, kDay + 12, kDay + 5};
    const std::deque<OutgoingMessage> outbox{
        sent("23:59:55", "two", 1, kDay + 26),
        sent("00:00:20", "four", 2, kDay + 51),
        sent("00:00:30", "six (never tried)", 3, 0),
    };
    const testing::FakeClock clock;
    Conversations book{clock, 5};
    restoreConversations(restored, outbox, "N0CALL-9", book);

    // Received entries keep their stored order, so five follows three although its time is
    // earlier. Sent entries, placed by time of day, interleave across midnight: two sits before
    // three, and four and six after five.
    EXPECT_THAT(conversationLines(book),
                ElementsAre("AB1CD < one @23:59:50", "AB1CD > two [Sent, 1] @23:59:55",
                            "AB1CD < three @00:00:10", "AB1CD < five (clock set back) @00:00:05",
                            "AB1CD > four [Sent, 1] @00:00:20",
                            "AB1CD > six (never tried) [Sent, 1] @00:00:30",
                            "BLNA GH3IJ: announced @00:00:12"));
}

// Station Setup's restart, or conversations that are not empty: nothing is added twice. Later
// news joins the restored threads: a sent message's new state in place, a message unread.
TEST(ConversationRestore, OnlyEmptyConversationsAreRebuiltAndLaterNewsJoinsThem) {
    testing::FakeClock clock;
    RestoredHistory restored;
    restored.messages = {{"AB1CD", "N0CALL-9", "Hello", "7"}};
    // Sixty seconds before the fake clock's time, which the lines below show as 14:02:22.
    restored.messageTimes = {secondsSinceEpoch(clock.time) - 60};
    OutgoingMessage hi;
    hi.time = "14:03:00";
    hi.addressee = "AB1CD";
    hi.number = 4;
    hi.text = "Hi";
    hi.state = SendState::Sent;
    hi.tries = 2;
    hi.dueAt = secondsSinceEpoch(clock.time) + 30;
    Conversations book{clock, 5};
    restoreConversations(restored, {hi}, "N0CALL-9", book);
    // The second restore finds the book no longer empty and adds nothing.
    restoreConversations(restored, {hi}, "N0CALL-9", book);
    ASSERT_EQ(book.threads().size(), 1u);
    EXPECT_EQ(book.threads()[0].entries.size(), 2u);

    hi.state = SendState::Acknowledged;
    // The state change replaces the restored entry in place. The new message is appended and
    // counted as unread.
    book.sentChanged(hi);
    book.messageReceived({"AB1CD", "N0CALL-9", "Thanks", "8", true});
    EXPECT_THAT(conversationLines(book),
                ElementsAre("AB1CD < Hello @14:02:22", "AB1CD > Hi [Acknowledged, 2] @14:03:00",
                            "AB1CD < Thanks @14:03:22"));
    EXPECT_EQ(book.unreadMessages(), 1);

    Conversations nothing{clock, 5};
    // An empty history leaves the book with no threads and no bulletins.
    restoreConversations(RestoredHistory{}, {}, "N0CALL-9", nothing);
    EXPECT_TRUE(nothing.threads().empty());
    EXPECT_TRUE(nothing.bulletins().empty());
}

} // namespace
} // namespace velmora
