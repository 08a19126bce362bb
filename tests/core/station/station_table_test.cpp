// The station table: the station search, capacity and making room, beacon reads and the
// heard-path rule.
#include "core/station/station_table.h"

#include <gtest/gtest.h>

namespace velmora {

// gtest calls this to print a StationSlot in a failed expectation, as its index and whether it was
// found or is free.
void PrintTo(const StationSlot& slot, std::ostream* out) {
    *out << "{" << slot.index << ", " << (slot.found ? "found" : "free") << "}";
}

namespace {

// Builds a table in list order: findStation picks each call's slot (the first free one for an
// unknown call), the callsign is stored there, and then addStation counts it.
StationTable tableOf(std::initializer_list<const char*> callsigns) {
    StationTable table;
    for (const char* call : callsigns) {
        const StationSlot slot = table.findStation(call);
        table.slot(slot.index).callsign = call;
        table.addStation(call);
    }
    return table;
}

struct SearchCase {
    std::string from;
    StationSlot expected;
};

TEST(StationTable, FindsFirstEqualSlotWithoutBlanksAndWithCase) {
    // The first entry keeps its trailing blank on purpose, so matching has to ignore blanks on
    // both the stored side and the searched side.
    const StationTable table = tableOf({"AB1CD-9 ", "EF2GH", "MEETING"});
    // A miss returns the first free index, 3, with found false, and lower case and a bare prefix
    // both miss. An empty or blank search matches the empty callsign of that free slot and reports
    // it as found.
    const SearchCase cases[] = {
        {"AB1CD-9 ", {0, true}}, {"AB1CD-9", {0, true}},   {"  EF2GH  ", {1, true}},
        {"MEETING", {2, true}},  {"ab1cd-9 ", {3, false}}, {"AB1CD", {3, false}},
        {"", {3, true}},         {"   ", {3, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table.findStation(c.from), c.expected) << '"' << c.from << '"';
    }
    // Searching never adds a station.
    EXPECT_EQ(table.stationCount(), 3);
}

TEST(StationTable, FullTableHasNoFreeSlotButKeepsItsStations) {
    StationTable table;
    // addStation alone stores the calls here; the five past kStationSlots are dropped.
    for (std::size_t i = 0; i < kStationSlots + 5; ++i) {
        table.addStation("S" + std::to_string(i));
    }
    EXPECT_EQ(table.stationCount(), kStationSlots);
    EXPECT_TRUE(table.isFull());
    EXPECT_FALSE(table.findStation("NEW").found);
    // Unlike in a table with room, even a blank search finds nothing, since no slot is left with
    // an empty callsign.
    EXPECT_FALSE(table.findStation(" ").found);
    // S1000 is the last call kept, and it sits in the last slot.
    const StationSlot last = table.findStation("S1000");
    EXPECT_TRUE(last.found);
    EXPECT_EQ(last.index, 1000u);
}

// A full table of S0..S1000 heard in that order, then the stations of `heardAgain` once more.
StationTable fullTableHeard(std::initializer_list<std::size_t> heardAgain) {
    StationTable table;
    for (std::size_t i = 0; i < kStationSlots; ++i) {
        const std::string call = "S" + std::to_string(i);
        table.slot(table.takeSlot("")).callsign = call;
        // The index passed to addStation is the slot just taken, so heard order matches slot order
        // and S0 is the least recently heard.
        table.addStation(call, i);
    }
    for (const std::size_t i : heardAgain) {
        // Each markHeard makes that slot the most recently heard, in the order given.
        table.markHeard(i);
    }
    return table;
}

struct StationRoomCase {
    const char* name;
    std::initializer_list<std::size_t> heardAgain;
    std::string own;
    std::size_t taken; // the slot the new station gets
};

TEST(StationTable, FullTableGivesTheLeastRecentlyHeardSlotButNeverTheOwnCallsign) {
    // Traces: with nothing heard again, S0 is the oldest and goes. With 0, 1 and 2 heard again,
    // slot 3 is the oldest. The own callsign, compared without blanks, is passed over, so S1 goes;
    // with 1 and 0 heard again and S2 as own, S3 goes. An empty own callsign protects nothing.
    const StationRoomCase cases[] = {
        {"first heard goes", {}, "NOCALL-9", 0},
        {"first ones heard again", {0, 1, 2}, "NOCALL-9", 3},
        {"own callsign stays", {}, " S0 ", 1},
        {"own callsign heard again stays too", {1, 0}, "S2", 3},
        {"no own callsign set", {}, "", 0},
    };
    for (const auto& c : cases) {
        StationTable table = fullTableHeard(c.heardAgain);
        const std::size_t taken = table.takeSlot(c.own);
        EXPECT_EQ(taken, c.taken) << c.name;
        const std::string gone = "S" + std::to_string(c.taken);
        // The slot handed out is reset to an empty record, and its old call can no longer be
        // found.
        EXPECT_EQ(table[taken], StationRecord{}) << c.name;
        EXPECT_FALSE(table.findStation(gone).found) << c.name;

        table.slot(taken).callsign = "NEW1";
        table.addStation("NEW1", taken);
        // takeSlot freed one slot and addStation refilled it, so the count is back at full.
        EXPECT_EQ(table.stationCount(), kStationSlots) << c.name;
        EXPECT_EQ(table.findStation("NEW1"), (StationSlot{taken, true})) << c.name;
        // Every other slot keeps its call and is still found at its own index.
        for (std::size_t i = 0; i < kStationSlots; ++i) {
            if (i != taken) {
                ASSERT_EQ(table[i].callsign, "S" + std::to_string(i)) << c.name;
                ASSERT_EQ(table.findStation(table[i].callsign).index, i) << c.name;
            }
        }
        // The newcomer counts as heard most recently: the next one takes another slot.
        EXPECT_NE(table.takeSlot(c.own), taken) << c.name;
    }
}

// The frames of a station count from when it took its slot; every change moves the revision on,
// and reading does not.
TEST(StationTable, CountsFramesPerStationAndChangesByRevision) {
    // S5 was counted once when added and twice more by markHeard, giving 3; S6 was counted once;
    // an index past the table gives 0.
    StationTable table = fullTableHeard({5, 5});
    EXPECT_EQ(table.framesHeard(5), 3u);
    EXPECT_EQ(table.framesHeard(6), 1u);
    EXPECT_EQ(table.framesHeard(kStationSlots), 0u);

    const std::uint64_t before = table.revision();
    // Taking a slot resets its frame count and counts as a change, so the revision grows.
    const std::size_t taken = table.takeSlot("");
    EXPECT_EQ(table.framesHeard(taken), 0u);
    EXPECT_GT(table.revision(), before);
    table.addStation("NEW1", taken);
    EXPECT_EQ(table.framesHeard(taken), 1u);

    // Reads through operator[] and heardAt leave the revision alone, while setHeardAt moves it on.
    const std::uint64_t seen = table.revision();
    EXPECT_EQ(table[taken].callsign, "");
    EXPECT_EQ(table.heardAt(taken), 0);
    EXPECT_EQ(table.revision(), seen);
    table.setHeardAt(taken, 5);
    EXPECT_GT(table.revision(), seen);
}

TEST(StationTable, GetBeaconItemCopiesAllButTheComment) {
    StationTable table;
    // Fields in order: callsign, latitude, longitude, status, path, and the comment that
    // getBeaconItem leaves out.
    table.slot(0) = {"AB1CD-9 ", "5130.12N", "00007.45W", "On air", "WIDE1-1*", "Test"};
    table.addStation("AB1CD-9 ");
    std::string lat, lon, call, status, path = "unchanged";
    table.getBeaconItem(lat, lon, call, status, path, 0);
    // The callsign comes back with its trailing blank, as stored.
    EXPECT_EQ(lat + "|" + lon + "|" + call + "|" + status + "|" + path,
              "5130.12N|00007.45W|AB1CD-9 |On air|WIDE1-1*");
    EXPECT_EQ(table.getBeaconCount(), 1);

    std::string untouched = "kept";
    // An index past the table writes none of the outputs.
    table.getBeaconItem(untouched, untouched, untouched, untouched, untouched, 5000);
    EXPECT_EQ(untouched, "kept");
}

struct PathCase {
    std::string path;
    std::string digi;
    std::string expected;
};

TEST(UpdateHeardPath, KeepsDirectPrefersRadioAndShorterPaths) {
    // Traced from the cases: an empty or blank path takes a starred digipeater path, and an
    // unstarred one counts as direct. Any path becomes Heard Direct when a frame arrives with no
    // digipeater, and Heard Direct is never replaced. A radio path replaces one through TCPIP. A
    // radio path with more hops than the stored one is ignored, and one with equal hops replaces
    // it. The TCPIP* case keeps only the first hop of the new two-hop path.
    const PathCase cases[] = {
        {"", "WIDE1-1*", "WIDE1-1*"},
        {"", "", "Heard Direct"},
        {"", "WIDE1-1,WIDE2-2", "Heard Direct"},
        {"WIDE1-1*", "", "Heard Direct"},
        {"Heard Direct", "RELAY*", "Heard Direct"},
        {"TCPIP,WIDE2-1*", "RELAY*", "RELAY*"},
        {"TCPIP*", "WIDE1-1*,WIDE2-1*", "WIDE1-1*"},
        {"RELAY*", "WIDE1-1*,WIDE2-1*", "RELAY*"},
        {"WIDE1-1*", "RELAY*", "RELAY*"},
        {"RELAY*", "WIDE2*", "WIDE2*"},
        {"RELAY*", "AB1CD-1*,WIDE2-1*", "RELAY*"},
        {"   ", "N0DIG-3*", "N0DIG-3*"},
        {"WIDE1-1*", " *", " *"},
    };
    for (const auto& c : cases) {
        std::string path = c.path;
        updateHeardPath(path, c.digi);
        EXPECT_EQ(path, c.expected) << c.path << " heard via " << c.digi;
    }
}

TEST(StationTrack, KeepsTheLatestDistinctPlacesUpToItsBound) {
    StationTable table;
    table.addStation("MOBILE");
    for (int i = 0; i < 600; ++i) {
        // Latitudes step by a thousandth, so each pair of calls adds one new place and then the
        // same place at a later time.
        table.addTrackPoint(0, {51.0 + i / 1000.0, 0.0, i});
        table.addTrackPoint(0, {51.0 + i / 1000.0, 0.0, i + 1}); // the same place again
    }
    const auto track = table.track(0);
    ASSERT_EQ(track.size(), kTrackPoints);
    // The repeats are never stored, not even as a newer time, because the last point has time 599
    // rather than 600. Of the 600 places, the bound keeps the newest from time 100 on, so
    // kTrackPoints is 500.
    EXPECT_EQ(track.front().time, 100);
    EXPECT_EQ(track.back().time, 599);
    // A slot with no points gives an empty track.
    EXPECT_TRUE(table.track(1).empty());
}

} // namespace
} // namespace velmora
