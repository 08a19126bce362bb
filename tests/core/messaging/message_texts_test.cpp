// Message and ack texts: ack numbers, replies stamped with the time of day.
#include "core/messaging/message_texts.h"
#include "support/fakes.h"

#include <gtest/gtest.h>
#include <optional>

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

TEST(ConstructMessage, WithItsOwnNumberLeavesTheAckedNumberAlone) {
    testing::FakeClock clock;
    MessageComposer composer(clock);
    composer.constructAck("AB1CD-9", "Hello{12");
    EXPECT_EQ(composer.constructMessage("N0CALL", "Hi", 7), ":N0CALL   :Hi 14:03:22{7");
    EXPECT_EQ(composer.lastMessageNumber(), "12");
    EXPECT_EQ(composer.constructMessage("N0CALL", "Hi"), ":N0CALL   :Hi 14:03:22{12");
}

TEST(ConstructMessage, TypedLimitLeavesRoomForTheStamp) {
    testing::FakeClock clock;
    MessageComposer composer(clock);
    const std::string frame =
        composer.constructMessage("N0CALL", std::string(kTypedTextLimit, 'x'), 1);
    EXPECT_EQ(frame.substr(11, frame.find('{') - 11).size(), kMessageTextLimit);
}

TEST(ReadMessageAnswer, ReadsAcksAndRejectsWithTheirNumbers) {
    struct Case {
        const char* text;
        std::optional<bool> accepted; // nullopt: no answer
        const char* number;
    };
    const Case cases[] = {
        {"ack12", true, "12"},  {"ACK7", true, "7"},    {"rej3", false, "3"},
        {"Rej3\r", false, "3"}, {"ack5}ab", true, "5"}, {"ackAB12", true, "AB12"},
        {"ack", {}, ""},        {"hello{1", {}, ""},    {" ack1", {}, ""},
    };
    for (const Case& c : cases) {
        const auto answer = readMessageAnswer(c.text);
        ASSERT_EQ(answer.has_value(), c.accepted.has_value()) << c.text;
        if (answer) {
            EXPECT_EQ(answer->accepted, *c.accepted) << c.text;
            EXPECT_EQ(answer->number, c.number) << c.text;
        }
    }
}

TEST(MessageTextChars, KeepOutWhatAprsReservesAndWhatIsNotPrintable) {
    for (const char c : {'a', 'Z', '0', ' ', '}', ':', '!'}) {
        EXPECT_TRUE(isMessageTextChar(c)) << c;
    }
    for (const char c : {'|', '~', '{', '\r', '\x7f', '\xe9'}) {
        EXPECT_FALSE(isMessageTextChar(c)) << int(c);
    }
}

TEST(AddresseeText, IsAnUpperCaseCallsignOfUpToNineCharacters) {
    for (const char* good : {"N0CALL", "AB1CD-15", "LONGCALL9"}) {
        EXPECT_TRUE(isAddresseeText(good)) << good;
    }
    for (const char* bad : {"", "n0call", "AB1CD 9", "LONGCALL10", "AB:CD"}) {
        EXPECT_FALSE(isAddresseeText(bad)) << bad;
    }
}

} // namespace
} // namespace velmora
