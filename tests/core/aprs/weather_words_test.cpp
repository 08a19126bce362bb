// Weather readings in the units the user chose.
#include "core/aprs/weather_words.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(CommentInUnits, TheWindOfReadingsFollowsTheUnits) {
    // Each literal is split right after \xB0 because a hex escape would otherwise take the
    // following "C" as one more hex digit. Speeds after "wind" are turned to rounded km/h: 4 → 6,
    // 12 → 19, 10 → 16, 25 → 40. With Miles the text must come back unchanged.
    const struct {
        const char* comment;
        const char* kilometres;
    } cases[] = {
        {"16 \xB0"
         "C, wind 270\xB0 4 mph gust 12, 1030.2 hPa, 53 %",
         "16 \xB0"
         "C, wind 270\xB0 6 km/h gust 19, 1030.2 hPa, 53 %"},
        {"wind 90\xB0 10 mph; Davis VP2", "wind 90\xB0 16 km/h; Davis VP2"},
        {"-3 \xB0"
         "C, wind gust 25 mph",
         "-3 \xB0"
         "C, wind gust 40 km/h"},
        {"wind 180\xB0, 1012.0 hPa", "wind 180\xB0, 1012.0 hPa"}, // no speed to turn
        {"16 \xB0"
         "C, 1030.2 hPa",
         "16 \xB0"
         "C, 1030.2 hPa"},
        {"Mobile wind 4 mph", "Mobile wind 4 mph"}, // free text is the station's own
        {"wind 99999999999999999999999999 mph", "wind 99999999999999999999999999 mph"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // A number too long for any integer type is left as written rather than converted.
        EXPECT_EQ(commentInUnits(c.comment, DistanceUnits::Kilometres), c.kilometres) << c.comment;
        EXPECT_EQ(commentInUnits(c.comment, DistanceUnits::Miles), c.comment);
    }
}

} // namespace
} // namespace velmora
