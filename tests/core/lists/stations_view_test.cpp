// The Stations window's remembered view: written and read back, and texts that are no view.
#include "core/lists/stations_view.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(StationsView, ReadsBackWhatItWrites) {
    const StationsView view{
        StationColumn::Distance, true, {84, 8, 120, 4000, 60, 90, 60, 170, 80, 60}};
    const std::string text = stationsViewText(view);
    EXPECT_EQ(text, "5 down 84 8 120 4000 60 90 60 170 80 60");
    EXPECT_EQ(parseStationsView(text), view);
    // Blanks around, as a hand-edited file may leave them, are no harm.
    EXPECT_EQ(parseStationsView(" 0 up 10 20 30 40 50 60 70 80 90 100 ")->sortColumn,
              StationColumn::Callsign);
}

TEST(StationsView, TextsThatAreNoViewAreIgnored) {
    const char* const texts[] = {
        "",
        "garbage",
        "5 sideways 84 80 120 140 60 90 60 170 80 60",
        "11 up 84 80 120 140 60 90 60 170 80 60", // no such column
        "-1 up 84 80 120 140 60 90 60 170 80 60",
        "5 up 84 80 120 140 60 90 60 170 80",       // a width short
        "5 up 84 80 120 140 60 90 60 170 80 60 70", // one too many
        "5 up 84 80 120 140 60 90 60 170 80 4001",
        "0 up 1 2 3 4 5 6 7 8 9 10",
        "5 up 84 80 120 140 60 90 60 170 80 6x",
        "5 up 84  80 120 140 60 90 60 170 80 60",
        "5 up 84 80 120 140 60 90 60 170 80 99999999999999999999",
    };
    for (const char* text : texts) {
        EXPECT_FALSE(parseStationsView(text).has_value()) << '"' << text << '"';
    }
}

} // namespace
} // namespace velmora
