// The Stations window's rows: what is worked out of a station, the cell texts, the numeric order
// of every column and the filter.
#include "core/lists/station_rows.h"
#include "core/station/reception_handler.h"
#include "support/fakes.h"
#include "support/monitor_texts.h"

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
    record.facts.symbol = "/>";
    record.facts.motion = {90, 10};
    StationRecord unplacedRecord{"EF2GH", "", "", "", "Heard Direct", "Hi"};
    unplacedRecord.facts.commentText = "Hi";
    StationTable table = tableOf({record, unplacedRecord});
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
    EXPECT_EQ(stationCellText(row, StationColumn::Position, 0, {}),
              "1\u00b000.00\u2032N 0\u00b000.00\u2032E");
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

// The own station's report of the own place is a few metres off the own position (its text has
// hundredths of a minute): too near for a bearing. The rest have one however near.
TEST(StationRows, APlaceTooNearHasNoBearing) {
    const struct {
        LatLon own;
        std::optional<int> bearing;
        const char* distance;
    } cases[] = {
        {{51.5, -0.125}, std::nullopt, "0.0 km"},
        {{51.50004, -0.12503}, std::nullopt, "0.0 km"},
        {{51.5, -0.1262}, 90, "0.1 km"},
        {{51.5009, -0.125}, 180, "0.1 km"},
    };
    const StationTable table = tableOf({{"MYCALL", "5130.00N", "00007.50W", "", "", ""}});
    for (const auto& c : cases) {
        const StationRow row = stationRow(table, 0, c.own);
        EXPECT_EQ(row.bearingDegrees, c.bearing) << c.own.lat << " " << c.own.lon;
        EXPECT_EQ(stationCellText(row, StationColumn::Distance, 0, {}), c.distance);
        EXPECT_EQ(stationCellText(row, StationColumn::Bearing, 0, {}).empty(), !c.bearing);
    }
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

// Real packets as heard: the comment column shows what is left once the data extensions are read,
// a weather station's readings in short (a status as sent); the filter goes by the words shown.
// Like the air text around it, the degree sign is one Latin-1 byte.
TEST(StationRows, CommentShownAsTheDetailsReaderLeavesIt) {
    struct Case {
        const char* packet;
        const char* shown;
        const char* filter; // matches the shown text
        const char* taken;  // a part of the comment as sent that is not shown
    };
    const Case cases[] = {
        {"EB1DH>APMI01,TCPIP*:@051342z4322.40N/00551.73W-PHG4260/I-Gate eb1dqh@gmail.com",
         "I-Gate eb1dqh@gmail.com", "i-gate", "PHG"},
        {"G4HYG-4>APRS,TCPIP*:@241715z5332.76N/00225.91W_270/"
         "004g012t060r000P000h53b10302eCumulusEW",
         "16 \xB0"
         "C, wind 270\xB0"
         " 4 mph gust 12, 1030.2 hPa, 53 %; eCumulusEW",
         "4 MPH", "t060"},
        {"WA9KJE-1>APU25N,TCPIP*:@051341z4159.74N/08741.51W_065/005g005t025r001P014p035h99b10167/"
         "WX Chicago-All Sensors Nominal",
         "-4 \xB0"
         "C, wind 65\xB0"
         " 5 mph gust 5, rain 0.3 mm/h, 1016.7 hPa, 99 %; WX Chicago-All "
         "Sensors Nominal",
         "rain 0.3", "r001"},
        {"MB7UM>WIDE,WIDE2-1:!5212.92NR00002.22E_.../...g...t062r...P...h..b..... Temperaure "
         "Beacon",
         "17 \xB0"
         "C; Temperaure Beacon",
         "17 \xB0"
         "c",
         "..."},
        {"K4JCH>APP194,WIDE1-1,W4GPS-7,WIDE2*:@102001z3436.04N/08620.38W>PHG7020/A=000636/"
         "pocketAPRS v1.94",
         "pocketAPRS v1.94", "pocketaprs", "A="},
        {"G7URP-9>UR3VV3,MB7URP*,WIDE3-3:`w)\x1e\"A8j/]\"43}145.325MHz "
         "www.norfolkamateurradio.org=",
         "145.325MHz www.norfolkamateurradio.org", "145.325", "}"},
        {"KC0D-6>AP1WWX,KC0D*,WIDE2-1:@101802z3918.13N/10441.32W_167/006g011t067P000r000h57e1w "
         "010000000000ECF3",
         "19 \xB0"
         "C, wind 167\xB0"
         " 6 mph gust 11, 57 %; e1w 010000000000ECF3",
         "e1w", "P000"},
        {"OE3XLR>APOT21,WIDE2-2:>PHG3940 Hinteralm [CJB/KLU]", "PHG3940 Hinteralm [CJB/KLU]",
         "hinteralm", nullptr},
    };
    Settings settings;
    testing::RecordingSender link;
    testing::RecordingErrorLog errors;
    testing::FakeClock clock;
    StationTable stations;
    MessageTable messages;
    ReceptionHandler handler(stations, messages,
                             {settings, link, errors, clock, [](const std::string&) {}});
    for (const auto& [packet, shown, filter, taken] : cases) {
        SCOPED_TRACE(packet);
        handler.handleFrame(testing::monitorFrameOfTnc2(packet));
        const std::string_view tnc2 = packet;
        const StationSlot slot = stations.findStation(tnc2.substr(0, tnc2.find('>')));
        ASSERT_TRUE(slot.found);
        const StationRow row = stationRow(stations, static_cast<std::uint16_t>(slot.index), {});
        EXPECT_EQ(stationCellText(row, StationColumn::Text, 0, DistanceUnits::Miles), shown);
        EXPECT_TRUE(stationRowMatches(row, filter));
        EXPECT_TRUE(taken == nullptr || !stationRowMatches(row, taken)) << taken;
    }
}

// The Stations window's comment column follows the units chosen.
TEST(CommentInUnits, TheStationsWindowShowsTheWindInTheUnitsChosen) {
    StationRow row;
    row.text = "wind 90\xB0 10 mph gust 20; Davis VP2";
    EXPECT_EQ(stationCellText(row, StationColumn::Text, 0, DistanceUnits::Kilometres),
              "wind 90\xB0 16 km/h gust 32; Davis VP2");
    EXPECT_EQ(stationCellText(row, StationColumn::Text, 0, DistanceUnits::Miles), row.text);
}

} // namespace
} // namespace velmora
