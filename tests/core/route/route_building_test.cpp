// Taking the travelling time answers of route building.
#include "core/route/route_building.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Halves go to the even minute, so 2.5 gives 2 and 3.5 gives 4. A time is refused when it rounds
// below one minute (0.5 becomes 0) or lies beyond the 16-bit range. Blanks around the number, a
// leading plus and exponent form ("1e2" is 100) are accepted; nan and inf are not.
TEST(TravellingMinutes, RoundsHalvesToEvenAndRefusesWhatIsNoWholeTime) {
    const struct {
        const char* answer;
        std::optional<std::int16_t> minutes;
    } cases[] = {
        {"5", 5},
        {" 12 ", 12},
        {"2.5", 2},
        {"3.5", 4},
        {"1.4", 1},
        {"0.5", std::nullopt},
        {"0", std::nullopt},
        {"-3", std::nullopt},
        {"32767", 32767},
        {"32767.6", std::nullopt},
        {"40000", std::nullopt},
        {"abc", std::nullopt},
        {"5 min", std::nullopt},
        {"", std::nullopt},
        {"1e2", 100},
        {"+7", 7},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(travellingMinutes(c.answer), c.minutes) << c.answer;
    }
}

TEST(AskTravellingTime, AsksAgainUntilUsableAndStopsOnCancel) {
    testing::ScriptedPrompt prompt;
    // Answers are used in order, and every unusable one asks the same question again; "2.5" is the
    // first usable answer and rounds to 2.
    prompt.textAnswers = {"0", "soon", "-2", "2.5"};
    EXPECT_EQ(askTravellingTime(prompt, "Ash", "Bay"), 2);
    ASSERT_EQ(prompt.questions.size(), 4u);
    for (const auto& question : prompt.questions) {
        EXPECT_EQ(question, "Normal travelling time from Ash to Bay\rin minutes");
    }

    // A cancelled prompt ends the asking. An empty answer also ends it rather than asking again.
    prompt.textAnswers = {"0", std::nullopt};
    EXPECT_EQ(askTravellingTime(prompt, "Ash", "Bay"), std::nullopt);
    prompt.textAnswers = {""};
    EXPECT_EQ(askTravellingTime(prompt, "Ash", "Bay"), std::nullopt);
}

} // namespace
} // namespace velmora
