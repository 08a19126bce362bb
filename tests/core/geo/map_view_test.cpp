// The view a map window remembers, as its settings value.
#include "core/geo/map_view.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The text is the zoom, the centre's x and y, then the picture path to the end of the text, so the
// path may hold blanks and commas.
TEST(MapView, GoesBackFromItsText) {
    const MapView view{false, 0.353553, {12000, -75}, "/home/ham/maps/my map, 2.jpg"};
    const std::string text = mapViewText(view);
    EXPECT_EQ(text, "0.353553 12000 -75 /home/ham/maps/my map, 2.jpg");
    const auto back = parseMapView(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_DOUBLE_EQ(back->zoom, view.zoom);
    EXPECT_EQ(back->centre.x, 12000);
    EXPECT_EQ(back->centre.y, -75);
    EXPECT_EQ(back->picture, view.picture);
}

// A fitted view writes fit in place of its zoom, and only that word reads back as fitted.
TEST(MapView, AFittedViewFitsWhateverItsZoomWas) {
    const std::string text = mapViewText({true, 0.25, {100, 200}, "a.jpg"});
    EXPECT_EQ(text, "fit 100 200 a.jpg");
    const auto back = parseMapView(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->fitted);
    EXPECT_FALSE(parseMapView("0.25 100 200 a.jpg")->fitted);
}

// Each of these is refused: fewer than four parts or an empty path, a zoom that is not a number or
// is out of range, a fractional centre, a doubled blank, or any word other than fit.
TEST(MapView, RefusesWhatIsNotAView) {
    for (const char* text :
         {"", "1", "1 2 3", "1 2 3 ", "x 2 3 a.jpg", "1 2.5 3 a.jpg", "100 2 3 a.jpg",
          "0.001 2 3 a.jpg", "nan 2 3 a.jpg", "1  2 3 a.jpg", "fitted 2 3 a.jpg"}) {
        EXPECT_FALSE(parseMapView(text).has_value()) << text;
    }
}

} // namespace
} // namespace velmora
