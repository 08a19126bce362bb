// Message and ack texts: ack numbers, replies stamped with the time of day.
#include "core/messaging/message_texts.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct AckCase {
    std::string tocall;
    std::string message;
    std::string ack;
    std::string number;
};

TEST(ConstructAck, TakesEverythingAfterTheFirstBraceAsTheNumber) {
    const AckCase cases[] = {
        {"AB1CD-9", "Hello{12", ":AB1CD-9  :ack12", "12"},
        {"AB1CD-9 ", "Hello{12", ":AB1CD-9  :ack12", "12"},
        {"AB1CD-9", "a{b{c", ":AB1CD-9  :ackb{c", "b{c"},
        {"AB1CD-9", "no number", ":AB1CD-9  :ackno number", "no number"},
        {"AB1CD-9", "Hello{", ":AB1CD-9  :ack", ""},
        {"LONGCALL-15", "x{1", ":LONGCALL-:ack1", "1"},
    };
    for (const auto& c : cases) {
        testing::FakeClock clock;
        MessageComposer composer(clock);
        EXPECT_EQ(composer.constructAck(c.tocall, c.message), c.ack) << c.message;
        EXPECT_EQ(composer.lastMessageNumber(), c.number) << c.message;
    }
}

TEST(ConstructMessage, CarriesTimeOfDayAndLastAckedNumber) {
    testing::FakeClock clock;
    clock.time = {2026, 12, 12, 14, 3, 22};
    MessageComposer composer(clock);
    EXPECT_EQ(composer.constructMessage("AB1CD-9", "Stopped Playback"),
              ":AB1CD-9  :Stopped Playback 14:03:22{");

    composer.constructAck("AB1CD-9", "Hello{12");
    EXPECT_EQ(composer.constructMessage("AB1CD-9", "Stopped Playback"),
              ":AB1CD-9  :Stopped Playback 14:03:22{12");
    EXPECT_EQ(composer.constructMessage("AB1CD-9", "Playback Started "),
              ":AB1CD-9  :Playback Started  14:03:22{12");
    EXPECT_EQ(composer.lastMessageNumber(), "12");

    clock.time = {2026, 1, 2, 7, 5, 9};
    EXPECT_EQ(composer.constructMessage("N0CALL", ""), ":N0CALL   : 07:05:09{12");
}

} // namespace
} // namespace velmora
