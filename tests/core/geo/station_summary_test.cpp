// What a map's tooltip says of a station.
#include "core/geo/station_summary.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// A weather station's readings read as words, as in the Stations window, never as the raw data.
TEST(StationSummary, SaysTheCommentAsListsShowItElseTheStatus) {
    const struct {
        const char* comment;
        const char* commentText;
        const char* status;
        const char* lastLine;
    } cases[] = {
        {"270/004g012t060r000p000P000h53b10302Davis",
         "16 \xb0"
         "C, wind 270\xb0 4 mph gust 12; Davis",
         "",
         "16 \xb0"
         "C, wind 270\xb0 4 mph gust 12; Davis"},
        {"PHG5130", "", "Net tonight", "Net tonight"},
        {"", "", "", "heard direct, 45 s ago"},
    };
    for (const auto& c : cases) {
        MapStation station{"WX1ABC", "5130.00N", "00007.50W", c.status, "Heard Direct", c.comment};
        station.facts.commentText = c.commentText;
        station.heardAt = 1000;
        const std::string summary = stationSummary(station, 1045, "weather station");
        EXPECT_EQ(summary.substr(summary.rfind('\n') + 1), c.lastLine) << c.comment;
        EXPECT_TRUE(summary.starts_with("WX1ABC (weather station)\nheard direct, 45 s ago"));
    }
}

} // namespace
} // namespace velmora
