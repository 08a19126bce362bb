// The Stations window's rows: what is worked out of a station, the cell texts, the numeric order
// of every column and the filter.
#include "core/lists/station_rows.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// A table of the stations (callsign, Lat, Lon, path), each heard once at `heardAt`.
StationTable tableOf(const std::vector<StationRecord>& stations, long long heardAt = 1000) {
    StationTable table;
    for (const StationRecord& station : stations) {
        const std::size_t index = table.takeSlot("");
        table.slot(index) = station;
        table.addStation(station.callsign, index);
        table.setHeardAt(index, heardAt);
    }
    return table;
}

TEST(StationRows, HeardViaInWords) {
    const std::pair<std::string, std::string> cases[] = {
        {"Heard Direct", "direct"},
        {"TCPIP*", "internet"},
        {"N0DIG-3*", "N0DIG-3"},
        {"RELAY,WIDE1*", "RELAY,WIDE1"},
        {"", ""},
    };
    for (const auto& [path, words] : cases) {
        EXPECT_EQ(heardViaWords(path), words) << path;
    }
}

TEST(StationRows, RowOfAStationMeasuredFromTheOwnPosition) {
    StationRecord record{"AB1CD-9 ", "0100.00N", "00000.00E", "On air", "N0DIG-3*", ""};
    record.symbol = "/>";
    record.speedKnots = 10;
    record.courseDegrees = 90;
    StationTable table = tableOf({record, {"EF2GH", "", "", "", "Heard Direct", "Hi"}});
    table.markHeard(0);

    const StationRow row = stationRow(table, 0, LatLon{0, 0});
    EXPECT_EQ(row.callsign, "AB1CD-9");
    EXPECT_EQ(row.symbolWords, "car");
    EXPECT_EQ(row.heardVia, "N0DIG-3");
    EXPECT_EQ(row.text, "On air"); // the status when there is no comment
    EXPECT_EQ(row.frames, 2u);
    ASSERT_TRUE(row.distanceKm.has_value());
    EXPECT_NEAR(*row.distanceKm, 110.36, 0.01); // a degree north, geocentric, radius 6367 km
    EXPECT_EQ(row.bearingDegrees, 0);
    EXPECT_EQ(stationCellText(row, StationColumn::Distance, 0, DistanceUnits::Kilometres),
              "110 km");
    EXPECT_EQ(stationCellText(row, StationColumn::Distance, 0, DistanceUnits::Miles), "68.6 mi");
    EXPECT_EQ(stationCellText(row, StationColumn::Speed, 0, DistanceUnits::Kilometres), "19 km/h");
    EXPECT_EQ(stationCellText(row, StationColumn::Speed, 0, DistanceUnits::Miles), "12 mph");
    EXPECT_EQ(stationCellText(row, StationColumn::Course, 0, {}), "90\u00b0");
    EXPECT_EQ(stationCellText(row, StationColumn::Position, 0, {}), "01.00.00N 000.00.00E");
    EXPECT_EQ(stationCellText(row, StationColumn::LastHeard, 1045, {}), "45 s ago");
    EXPECT_EQ(stationCellText(row, StationColumn::Frames, 0, {}), "2");

    // Without an own position, or without a position of its own, nothing is measured.
    EXPECT_FALSE(stationRow(table, 0, std::nullopt).distanceKm.has_value());
    const StationRow unplaced = stationRow(table, 1, LatLon{0, 0});
    EXPECT_FALSE(unplaced.distanceKm.has_value());
    EXPECT_FALSE(unplaced.bearingDegrees.has_value());
    EXPECT_EQ(stationCellText(unplaced, StationColumn::Distance, 0, {}), "");
    EXPECT_EQ(unplaced.text, "Hi");
}

TEST(StationRows, OwnPositionNeedsBothValidTexts) {
    Settings settings;
    EXPECT_FALSE(ownPosition(settings).has_value());
    settings.myLat = "51.5";
    settings.myLon = "x";
    EXPECT_FALSE(ownPosition(settings).has_value());
    settings.myLon = "-0.12";
    EXPECT_EQ(ownPosition(settings), (LatLon{51.5, -0.12}));
}

TEST(StationRows, LongDistancesWithoutDecimals) {
    EXPECT_EQ(distanceText(99.94, DistanceUnits::Kilometres), "99.9 km");
    EXPECT_EQ(distanceText(1234.4, DistanceUnits::Kilometres), "1234 km");
    EXPECT_EQ(distanceText(1000, DistanceUnits::Miles), "621 mi");
}

std::vector<std::string> sortedCallsigns(std::vector<StationRow> rows, StationColumn column,
                                         bool descending = false) {
    std::sort(rows.begin(), rows.end(), [&](const StationRow& a, const StationRow& b) {
        // A descending sort takes the rows in the reverse of this order, as Qt's proxy does.
        return descending ? stationRowLess(b, a, column, true) : stationRowLess(a, b, column);
    });
    std::vector<std::string> calls;
    for (const StationRow& row : rows) {
        calls.push_back(row.callsign);
    }
    return calls;
}

StationRow rowAt(const char* callsign, std::optional<double> km, long long heardAt) {
    StationRow row;
    row.callsign = callsign;
    row.distanceKm = km;
    row.heardAt = heardAt;
    return row;
}

// Numbers sort as numbers (9 before 10 before 100, which text order breaks); a row without a
// value comes last both ways; equal values go in callsign order.
TEST(StationRows, SortsNumbersAsNumbersWithMissingValuesLast) {
    const std::vector<StationRow> rows{
        rowAt("C", 100, 50), rowAt("NONE", std::nullopt, 0),
        rowAt("A", 9, 300),  rowAt("B", 10, 200),
        rowAt("a2", 9, 300),
    };
    using Calls = std::vector<std::string>;
    EXPECT_EQ(sortedCallsigns(rows, StationColumn::Distance), (Calls{"A", "a2", "B", "C", "NONE"}));
    EXPECT_EQ(sortedCallsigns(rows, StationColumn::Distance, true),
              (Calls{"C", "B", "a2", "A", "NONE"}));
    // Last heard: the most recent first.
    EXPECT_EQ(sortedCallsigns(rows, StationColumn::LastHeard),
              (Calls{"A", "a2", "B", "C", "NONE"}));
    EXPECT_EQ(sortedCallsigns(rows, StationColumn::Callsign), (Calls{"A", "a2", "B", "C", "NONE"}));
}

TEST(StationRows, FilterMatchesCallsignAndTextsWithoutRegardToCase) {
    StationRow row;
    row.callsign = "AB1CD-9";
    row.symbolWords = "car";
    row.heardVia = "N0DIG-3";
    row.text = "Club net tonight";
    const std::pair<const char*, bool> cases[] = {
        {"", true},      {"  ", true},     {"ab1cd", true}, {" CD-9 ", true}, {"CAR", true},
        {"n0dig", true}, {"NET TO", true}, {"EF2", false},  {"truck", false},
    };
    for (const auto& [filter, matches] : cases) {
        EXPECT_EQ(stationRowMatches(row, filter), matches) << '"' << filter << '"';
    }
}

} // namespace
} // namespace velmora
