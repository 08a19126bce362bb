// The message table: order of arrival, the repeat of the last record, capacity.
#include "core/station/message_table.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(MessageTable, SkipsOnlyARepeatOfTheLastRecord) {
    MessageTable table;
    EXPECT_EQ(table.append("AB1CD-9 ", "NOCALL-9", "Hello"), MessageAppend::Stored);
    EXPECT_EQ(table.append("AB1CD-9 ", "NOCALL-9", "Hello"), MessageAppend::Repeat);
    EXPECT_EQ(table.append("AB1CD-9", "NOCALL-9", "Hello"), MessageAppend::Stored);
    EXPECT_EQ(table.append("AB1CD-9", "NOCALL-7", "Hello"), MessageAppend::Stored);
    EXPECT_EQ(table.append("AB1CD-9", "NOCALL-7", "Hello again"), MessageAppend::Stored);
    EXPECT_EQ(table.append("AB1CD-9", "NOCALL-7", "Hello"), MessageAppend::Stored);
    ASSERT_EQ(table.messageCount(), 5);
    EXPECT_EQ(table[0].from, "AB1CD-9 ");
    EXPECT_EQ(table[4].to, "NOCALL-7");
    EXPECT_EQ(table[4].message, "Hello");
}

TEST(MessageTable, StopsAtCapacity) {
    MessageTable table;
    for (std::size_t i = 0; i < kMessageSlots; ++i) {
        ASSERT_EQ(table.append("AB1CD", "BLN1", std::to_string(i)), MessageAppend::Stored);
    }
    EXPECT_EQ(table.append("AB1CD", "BLN1", "one too many"), MessageAppend::Full);
    EXPECT_EQ(table.append("AB1CD", "BLN1", "10000"), MessageAppend::Repeat);
    EXPECT_EQ(table.messageCount(), kMessageSlots);
    EXPECT_EQ(table[10000].message, "10000");
}

} // namespace
} // namespace velmora
