// The message table: order of arrival, copies of a message, making room when full.
#include "core/station/message_table.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

namespace velmora {
namespace {

// A record counts as a repeat only if sender, addressee and text all equal those of the last
// record. The padded "AB1CD-9 " differs from "AB1CD-9", and "Hello" is stored again because "Hello
// again" came between.
TEST(MessageTable, SkipsOnlyARepeatOfTheLastRecord) {
    MessageTable table;
    EXPECT_EQ(table.append("AB1CD-9 ", "NOCALL-9", "Hello"), MessageAppend::Stored);
    EXPECT_EQ(table.append("AB1CD-9 ", "NOCALL-9", "Hello"), MessageAppend::Repeat);
    EXPECT_EQ(table.append("AB1CD-9", "NOCALL-9", "Hello"), MessageAppend::Stored);
    EXPECT_EQ(table.append("AB1CD-9", "NOCALL-7", "Hello"), MessageAppend::Stored);
    EXPECT_EQ(table.append("AB1CD-9", "NOCALL-7", "Hello again"), MessageAppend::Stored);
    EXPECT_EQ(table.append("AB1CD-9", "NOCALL-7", "Hello"), MessageAppend::Stored);
    // Six appends with one repeat leave five records, in order of arrival.
    ASSERT_EQ(table.messageCount(), 5);
    EXPECT_EQ(table[0].from, "AB1CD-9 ");
    EXPECT_EQ(table[4].to, "NOCALL-7");
    EXPECT_EQ(table[4].message, "Hello");
}

// With a number, a record is a repeat of any earlier record that has the same sender, addressee
// and number, not just of the last one. Without a number, the last-record rule applies.
TEST(MessageTable, SkipsACopyOfAnyRecordWithTheSameNumber) {
    struct Step {
        const char* from;
        const char* to;
        const char* text;
        const char* number;
        MessageAppend expected;
    };
    const Step steps[] = {
        {"AB1CD-9 ", "NOCALL-9", "Hello", "12", MessageAppend::Stored},
        {"EF2GH ", "NOCALL-9", "Hi", "1", MessageAppend::Stored},
        {"AB1CD-9 ", "NOCALL-9", "Hello", "12", MessageAppend::Repeat}, // resent
        {"AB1CD-9 ", "NOCALL-7", "Hello", "12", MessageAppend::Stored}, // another addressee
        {"EF2GH ", "NOCALL-9", "Hello", "12", MessageAppend::Stored},   // another sender
        {"AB1CD-9 ", "NOCALL-9", "Hello", "13", MessageAppend::Stored}, // a new number
        {"EF2GH ", "NOCALL-9", "Hi", "1", MessageAppend::Repeat},
        // without a number only the last record counts
        {"AB1CD ", "BLN1", "Net tonight", "", MessageAppend::Stored},
        {"AB1CD ", "BLN1", "Net tonight", "", MessageAppend::Repeat},
        {"EF2GH ", "BLN2", "Swap meet", "", MessageAppend::Stored},
        {"AB1CD ", "BLN1", "Net tonight", "", MessageAppend::Stored},
    };
    MessageTable table;
    // The fourth argument is "NOCALL-9" in every call; the fifth carries the step's number.
    for (const Step& step : steps) {
        EXPECT_EQ(table.append(step.from, step.to, step.text, "NOCALL-9", step.number),
                  step.expected)
            << step.from << ">" << step.to << " " << step.text << "{" << step.number;
    }
    // Eleven steps with three repeats leave eight records: Hello12, Hi1, Hello12 to NOCALL-7,
    // EF2GH's Hello12, Hello13, Net tonight, Swap meet, Net tonight. So index 6 is "Swap meet" and
    // index 4 is "Hello" numbered 13.
    ASSERT_EQ(table.messageCount(), 8);
    EXPECT_EQ(table[6], (MessageRecord{"EF2GH ", "BLN2", "Swap meet", ""}));
    EXPECT_EQ(table[4], (MessageRecord{"AB1CD-9 ", "NOCALL-9", "Hello", "13"}));
}

struct MessageRoomCase {
    const char* name;
    std::vector<std::size_t> toOwn; // indices of records addressed to the own callsign
    std::string gone;               // text of the record that makes room
};

// With no own-addressed records, the oldest ("0") goes. With 0, 1 and 5 addressed to the own
// callsign, "2" goes. With all of them own-addressed, the oldest ("0") goes anyway.
TEST(MessageTable, FullTableDropsTheOldestRecordNotToTheOwnCallsign) {
    std::vector<std::size_t> all(kMessageSlots);
    std::iota(all.begin(), all.end(), 0);
    const MessageRoomCase cases[] = {
        {"oldest is a bulletin", {}, "0"},
        {"oldest two are to the own callsign", {0, 1, 5}, "2"},
        {"every record is to the own callsign", all, "0"},
    };
    for (const auto& c : cases) {
        MessageTable table;
        for (std::size_t i = 0; i < kMessageSlots; ++i) {
            const bool own = std::find(c.toOwn.begin(), c.toOwn.end(), i) != c.toOwn.end();
            // Each record's text is its index, so the order can be checked after one record is
            // dropped.
            table.append("AB1CD", own ? "NOCALL-9" : "BLN1", std::to_string(i), "NOCALL-9");
        }
        ASSERT_TRUE(table.isFull()) << c.name;
        EXPECT_EQ(table.append("EF2GH", "NOCALL-9", "Late", "NOCALL-9"), MessageAppend::MadeRoom)
            << c.name;
        EXPECT_EQ(table.messageCount(), kMessageSlots) << c.name;
        // The new record always lands in the last slot, and the count stays at kMessageSlots.
        EXPECT_EQ(table[kMessageSlots - 1], (MessageRecord{"EF2GH", "NOCALL-9", "Late"})) << c.name;
        // The rest keep their order: the texts still count up, without the one that went.
        std::size_t expected = 0;
        // For gone "2": positions 0 and 1 expect "0" and "1", position 2 skips to "3", and every
        // later position expects its index plus one.
        for (std::size_t i = 0; i + 1 < kMessageSlots; ++i, ++expected) {
            if (std::to_string(expected) == c.gone) {
                ++expected;
            }
            ASSERT_EQ(table[i].message, std::to_string(expected)) << c.name << " at " << i;
        }
    }
}

// Texts "0" to kMessageSlots-1 fill the table. "10000" being a repeat of the last record shows
// that the last text, kMessageSlots-1, is 10000.
TEST(MessageTable, RepeatOfTheLastRecordStaysARepeatWhenFull) {
    MessageTable table;
    for (std::size_t i = 0; i < kMessageSlots; ++i) {
        ASSERT_EQ(table.append("AB1CD", "BLN1", std::to_string(i)), MessageAppend::Stored);
    }
    // The repeat check comes before any room is made, so a full table drops nothing for a repeat.
    EXPECT_EQ(table.append("AB1CD", "BLN1", "10000"), MessageAppend::Repeat);
    // Every record here is a bulletin, so making room drops the oldest one, "0". That is why index
    // 0 then reads "1".
    EXPECT_EQ(table.append("AB1CD", "BLN1", "one more"), MessageAppend::MadeRoom);
    // The record that just made room is now the last record, so sending it again counts as a
    // repeat.
    EXPECT_EQ(table.append("AB1CD", "BLN1", "one more"), MessageAppend::Repeat);
    EXPECT_EQ(table.messageCount(), kMessageSlots);
    EXPECT_EQ(table[0].message, "1");
    EXPECT_EQ(table[10000].message, "one more");
}

} // namespace
} // namespace velmora
