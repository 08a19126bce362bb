// Plotting the heard stations: colours, labels on and off the map, the pass over the table, the
// minute count and the layer of labels.
#include "core/geo/station_plotting.h"
#include "london_map.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace velmora {
namespace {

using testing::londonMap;

// A BeaconSource whose count is set apart from its entries. mapStation wraps the index round the
// entries, so a count larger than the list keeps returning them.
class TableOfStations : public BeaconSource {
public:
    std::vector<StationCopyEntry> entries;
    std::uint16_t count = 0;
    std::uint16_t getBeaconCount() const override { return count; }
    MapStation mapStation(std::uint16_t index) const override {
        return entries.at(index % entries.size());
    }
};

// Only the exact, case-matched "Heard Direct" counts as direct. A TCPIP element in upper case wins
// even over that. Everything else, empty or lower-case paths included, counts as digipeated.
TEST(LabelColour, FollowsTheHeardPath) {
    const struct {
        const char* path;
        std::uint32_t colour;
    } cases[] = {
        {"Heard Direct", kHeardDirectColour},
        {"heard direct", kDigipeatedColour},
        {"N0DIG-3", kDigipeatedColour},
        {"WIDE2-1,TCPIP", kInternetColour},
        {"Heard Direct,TCPIP", kInternetColour},
        {"tcpip", kDigipeatedColour},
        {"", kDigipeatedColour},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(labelColour(c.path), c.colour) << c.path;
    }
}

// Positions are degrees and minutes: 5130.00N, 00015.00W is 51.5°, -0.25°, so x = (-0.25 + 0.75) ×
// 15000 = 7500. The edges are inclusive. A hundredth of a minute past an edge, an empty position
// or an unreadable one gives no label.
TEST(PlotStation, PlacesTheLabelAtThePositionAndSkipsWhatIsOffTheMap) {
    const MapScale scale = londonMap();
    const struct {
        const char* Lat;
        const char* Lon;
        std::optional<std::pair<int, int>> at;
    } cases[] = {
        {"5140.00N", "00045.00W", std::pair{0, 0}},        // top-left edge
        {"5120.00N", "00015.00E", std::pair{15000, 7500}}, // bottom-right edge
        {"5130.00N", "00015.00W", std::pair{7500, 3750}},  // middle
        {"5140.01N", "00030.00W", std::nullopt},           // a hundredth of a minute north
        {"5130.00N", "00015.01E", std::nullopt},           // a hundredth east
        {"", "00015.00W", std::nullopt},                   // no position
        {"garbage", "00015.00W", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto label = plotStation({"G4ABC-9", c.Lat, c.Lon, "", "Heard Direct"}, scale);
        ASSERT_EQ(label.has_value(), c.at.has_value()) << c.Lat << ' ' << c.Lon;
        if (label) {
            EXPECT_EQ(std::pair(label->x, label->y), *c.at) << c.Lat << ' ' << c.Lon;
            EXPECT_EQ(label->colour, kHeardDirectColour);
        }
    }
}

// Each character, the trailing blank included, adds 100 units, so the six of "G4ABC " make 600.
// The height is a fixed 200.
TEST(PlotStation, TheBoxIsAHundredUnitsACharacterAndTwoHundredHigh) {
    const StationLabel label{0, 0, "G4ABC ", kDigipeatedColour};
    EXPECT_EQ(label.width(), 600);
    EXPECT_EQ(StationLabel::height(), 200);
}

// Every table entry lands in copy, which is kStationCopySlots long, including those not drawn. BBB
// has no position and CCC lies at 40°N, so only AAA and DDD reach the callback, in table order.
TEST(PlotStations, CopiesEveryEntryAndDrawsThoseOnTheMapInTableOrder) {
    TableOfStations table;
    table.entries = {{"AAA", "5130.00N", "00015.00W", "s", "Heard Direct"},
                     {"BBB", "", "", "", ""},
                     {"CCC", "4000.00N", "00015.00W", "", "WIDE"},
                     {"DDD", "5125.00N", "00000.00E", "", "WIDE,TCPIP"}};
    table.count = 4;
    std::vector<StationCopyEntry> copy;
    std::vector<std::string> drawn;
    plotStations(table, copy, londonMap(),
                 [&](const StationLabel& label) { drawn.push_back(label.callsign); });
    EXPECT_EQ(drawn, (std::vector<std::string>{"AAA", "DDD"}));
    ASSERT_EQ(copy.size(), kStationCopySlots);
    EXPECT_EQ(copy[2].callsign, "CCC");
    EXPECT_EQ(copy[3].path, "WIDE,TCPIP");
}

// With a count of 1500 the table repeats its one entry at every index. Yet the pass draws only
// 1001 labels and copy keeps its fixed size, so the count is cut before the reads.
TEST(PlotStations, NeverReadsBeyondTheLastSlot) {
    TableOfStations table;
    table.entries = {{"AAA", "5130.00N", "00015.00W", "", "Heard Direct"}};
    table.count = 1500;
    std::vector<StationCopyEntry> copy;
    int drawn = 0;
    plotStations(table, copy, londonMap(), [&](const StationLabel&) { ++drawn; });
    EXPECT_EQ(drawn, 1001);
    EXPECT_EQ(copy.size(), kStationCopySlots);
}

// A pass has something new to draw when the table moved on, the scale changed, the map's
// drawings went, or the table does not count its changes.
TEST(PlottedRevision, APassFindingWhatItLastDrewHasNothingNew) {
    // beaconRevision reports the table's change count. An empty value means the table does not
    // count its changes.
    struct CountedTable : TableOfStations {
        std::optional<std::uint64_t> revision = 1;
        std::optional<std::uint64_t> beaconRevision() const override { return revision; }
    } table;
    MapScale scale = londonMap();
    PlottedRevision plotted;
    const struct {
        const char* name;
        std::function<void()> change;
        bool news;
    } cases[] = {
        {"first pass", [] {}, true},
        {"nothing changed", [] {}, false},
        {"the table moved on", [&] { ++*table.revision; }, true},
        {"and rests", [] {}, false},
        {"the map was calibrated anew", [&] { scale.xUnit *= 2; }, true},
        {"the drawings went", [&] { plotted.forget(); }, true},
        {"a table not counting its changes", [&] { table.revision.reset(); }, true},
        {"and again", [] {}, true},
        {"counting once more", [&] { table.revision = 1; }, true},
        {"at rest", [] {}, false},
    };
    // The cases run in order on one PlottedRevision, so each change acts on what the pass before
    // recorded. takeNews answers whether the revision or the scale differ from what it last saw.
    // An uncounted table is news on every pass.
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(plotted.takeNews(table, scale), c.news) << c.name;
    }
}

// nextMinuteClears adds a minute and answers true on the eleventh, leaving the count at 0 again.
// So 33 minutes clear at 11, 22 and 33.
TEST(MinuteCount, ClearsOnEveryEleventhMinute) {
    int minuteCount = 0;
    std::vector<int> clearedAt;
    for (int minute = 1; minute <= 33; ++minute) {
        if (nextMinuteClears(minuteCount)) {
            clearedAt.push_back(minute);
        }
    }
    EXPECT_EQ(clearedAt, (std::vector<int>{11, 22, 33}));
    EXPECT_EQ(minuteCount, 0);
}

// Drawing a label equal to one already held moves it to the end. aMoved differs from a in x, so it
// is kept as a separate label rather than a move of a.
TEST(LabelLayer, DrawingALabelAgainMovesItToTheTop) {
    LabelLayer layer;
    const StationLabel a{0, 0, "AAA", kHeardDirectColour};
    const StationLabel b{50, 0, "BBB", kDigipeatedColour};
    const StationLabel aMoved{900, 0, "AAA", kHeardDirectColour};
    layer.draw(a);
    layer.draw(b);
    layer.draw(a);
    layer.draw(aMoved);
    EXPECT_EQ(std::vector(layer.labels().begin(), layer.labels().end()),
              (std::vector<StationLabel>{b, a, aMoved}));
    layer.clear();
    EXPECT_TRUE(layer.labels().empty());
    layer.draw(a);
    EXPECT_EQ(layer.labels().size(), 1U);
}

// The newest label of each callsign is the one drawn last, and the list keeps them in the order of
// their places. After a1, b, a2, a3 that gives b then a3. Drawing a1 again puts it at the end and
// makes it AAA's newest.
TEST(LabelLayer, NewestOfEachStationKeepsTheLastPlaceOfEachInDrawingOrder) {
    LabelLayer layer;
    const StationLabel a1{0, 0, "AAA", kHeardDirectColour};
    const StationLabel b{50, 0, "BBB", kDigipeatedColour};
    const StationLabel a2{900, 0, "AAA", kHeardDirectColour};
    const StationLabel a3{900, 300, "AAA", kInternetColour};
    for (const StationLabel& label : {a1, b, a2, a3}) {
        layer.draw(label);
    }
    std::vector<StationLabel> newest;
    for (const StationLabel* label : layer.newestOfEachStation()) {
        newest.push_back(*label);
    }
    EXPECT_EQ(newest, (std::vector<StationLabel>{b, a3}));
    layer.draw(a1); // heard again at its first place: that is its newest now
    newest.clear();
    for (const StationLabel* label : layer.newestOfEachStation()) {
        newest.push_back(*label);
    }
    EXPECT_EQ(newest, (std::vector<StationLabel>{b, a1}));
}

// One degree of latitude is about 111 km.
TEST(JoinsTrack, BreaksAtAJumpNoVehicleMakes) {
    // The line is drawn near airliner speed: 111 km in 7 minutes (about 950 km/h) joins, but in 5
    // minutes (about 1330 km/h) it does not. The 22 km across the date line, measured the short
    // way, fails in 60 s but joins in an hour. With no time between points, about 1.3 km of jitter
    // joins but 3 km does not. Reversed times count by their gap, and a NaN never joins.
    const struct {
        const char* what;
        TrackPoint from;
        TrackPoint to;
        bool joined;
    } cases[] = {
        {"a car: 1.1 km in a minute", {51.0, 0.0, 0}, {51.01, 0.0, 60}, true},
        {"an airliner: 111 km in 7 minutes", {51.0, 0.0, 0}, {52.0, 0.0, 420}, true},
        {"across a continent in 5 minutes", {51.0, 0.0, 0}, {40.0, -74.0, 300}, false},
        {"111 km in 5 minutes", {51.0, 0.0, 0}, {52.0, 0.0, 300}, false},
        {"jitter within one second", {51.0, 0.0, 100}, {51.01, 0.01, 100}, true},
        {"3 km with no time between", {51.0, 0.0, 100}, {51.027, 0.0, 100}, false},
        {"times out of order count as they are apart", {52.0, 0.0, 420}, {51.0, 0.0, 0}, true},
        {"a day to cross the ocean", {51.0, 0.0, 0}, {40.0, -74.0, 86400}, true},
        {"across the date line, 22 km", {0.0, 179.9, 0}, {0.0, -179.9, 60}, false},
        {"across the date line, 22 km in an hour", {0.0, 179.9, 0}, {0.0, -179.9, 3600}, true},
        {"no number", {std::nan(""), 0.0, 0}, {51.0, 0.0, 60}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(joinsTrack(c.from, c.to), c.joined) << c.what;
    }
}

} // namespace
} // namespace velmora
