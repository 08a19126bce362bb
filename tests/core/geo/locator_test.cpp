// Maidenhead locators typed in as the station's own position.
#include "core/geo/locator.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The expected values are centres. In "IO91" the letters put the field's corner at 20°W, 50°N, and
// the digits add 18° and 1° to reach 2°W, 51°N. Half the 2° by 1° square then gives 51.5, -1.0.
// The pair "wm" adds 22 twelfths of a degree east and 12 twenty-fourths north, plus half a
// sub-square, giving 51.520833, -0.125.
TEST(LocatorPosition, GivesTheCentreOfTheSquareOrSubSquare) {
    const struct {
        const char* locator;
        double lat;
        double lon;
    } cases[] = {
        {"IO91", 51.5, -1.0},
        {"io91", 51.5, -1.0},
        {"IO91wm", 51.520833, -0.125},
        {"IO91WM", 51.520833, -0.125},
        {"io91wm", 51.520833, -0.125},
        {" IO91wm ", 51.520833, -0.125},
        {"QF56od", -33.854167, 151.208333},
        {"JJ00aa", 0.020833, 0.041667},
        {"AA00aa", -89.979167, -179.958333},
        {"RR99xx", 89.979167, 179.958333},
    };
    for (const auto& c : cases) {
        const auto position = locatorPosition(c.locator);
        ASSERT_TRUE(position.has_value()) << c.locator;
        EXPECT_NEAR(position->lat, c.lat, 1e-6) << c.locator;
        EXPECT_NEAR(position->lon, c.lon, 1e-6) << c.locator;
    }
}

// These are refused: letters past R in the first pair or past X in the last, swapped digits and
// letters, inner blanks or tabs, a non-ASCII letter, and any length but four or six.
TEST(LocatorPosition, RefusesAnythingButFourOrSixProperCharacters) {
    const char* const cases[] = {
        "",       "IO9",     "IO91w",  "IO91wm1", "IO91wm12", "SO91",    "IS91",
        "IOA1",   "IO9A",    "IO91ym", "IO91wy",  "IO91w1",   "I O91",   "1O91",
        "IO91-m", "IO91 wm", "    ",   "IO91\tw", "ÉO91",     "IO91wm!",
    };
    for (const char* locator : cases) {
        EXPECT_FALSE(locatorPosition(locator).has_value()) << locator;
    }
}

} // namespace
} // namespace velmora
