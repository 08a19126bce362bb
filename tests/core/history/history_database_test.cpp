// The history database: each kind of record stored and read back, the tables restored as they
// were, failures that leave the program going, migration and retention.
#include "core/history/history_schema.h"
#include "core/history/history_sql.h"
#include "history_fixture.h"
#include "support/table_lines.h"

#include <fstream>
#include <gmock/gmock.h>
#include <random>

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::HistoryTest;
using testing::RecordedStation;

// Every text field holds something a store could alter: a trailing space in the callsign, a high
// byte in the status, a NUL and quotes in the comment, and several detail lines. This checks that
// a round trip keeps each byte.
StoredStation sampleStation(const std::string& key, std::size_t slot, long long heardAt) {
    StoredStation station{key, slot, heardAt, {}};
    StationRecord& r = station.record;
    r.callsign = key + " ";
    r.Lat = "5130.12N";
    r.Lon = "00007.45W";
    r.status = "Net \xB0 tonight";
    r.path = "N0DIG-3*";
    // The length argument of 23 covers the whole literal, so the NUL and everything after it stay
    // in the string. The pointer-only constructor would stop at the NUL.
    r.comment = std::string("with a \0 byte, \"quotes\"", 23);
    r.facts.symbol = "/>";
    r.facts.motion = {90, 12.5};
    // The literal is split so that the 'C' is not read as part of the hex escape. Hex escapes are
    // greedy, so "\xB0C" would be one out-of-range escape.
    r.facts.detailLines = {"Altitude 120 m", "Temperature 21 \xC2\xB0"
                                             "C"};
    return station;
}

// The message number appears in both `number` and the frame's trailing "{n". Two samples therefore
// differ in both fields. `waitNote` is filled only for WaitingForLink, so the empty and non-empty
// cases both get stored.
OutgoingMessage sampleSent(int number, SendState state, int tries) {
    OutgoingMessage message;
    message.time = "14:03:22";
    message.addressee = "EF2GH";
    message.number = number;
    message.text = "Hello 14:03:22";
    // The addressee is padded to nine characters between the colons, and the message number
    // follows the brace.
    message.frame = ":EF2GH    :Hello 14:03:22{" + std::to_string(number);
    message.state = state;
    message.tries = tries;
    message.dueAt = 1234567;
    message.waitNote = state == SendState::WaitingForLink ? "engine not connected" : "";
    return message;
}

// Writes one batch holding every record kind, then reads it back three ways: through restore,
// track and traffic. A second write with the same keys must replace the earlier rows, not add to
// them.
TEST_F(HistoryTest, EachKindOfRecordComesBackAsItWasWritten) {
    auto db = open();
    HistoryBatch batch;
    batch.stations = {sampleStation("AB1CD-9", 0, 1000), sampleStation("EF2GH", 1, 1001)};
    // The second station has no motion and no detail lines, so the empty values must also
    // round-trip.
    batch.stations[1].record.facts.motion = {};
    batch.stations[1].record.facts.detailLines.clear();
    // Two points for the same station, one heard by radio and one through the internet. The track
    // must keep their order and each one's heard-through value.
    batch.positions = {{"AB1CD-9", {51.5, -0.12, 1000}, "Heard Direct", HeardThrough::Radio},
                       {"AB1CD-9", {51.6, -0.13, 1005}, "TCPIP*", HeardThrough::Internet}};
    // The first message's callsign has a trailing space, and the second message's last field is
    // empty. Both must come back unchanged.
    batch.messages = {{1000, {"AB1CD-9 ", "N0CALL-9", "Hi \xE9", "12"}},
                      {1001, {"EF2GH ", "BLN1", "Net tonight", ""}}};
    batch.sentMessages = {sampleSent(7, SendState::Acknowledged, 2),
                          sampleSent(8, SendState::WaitingForLink, 0)};
    batch.nextMessageNumber = 9;
    // The first record's bytes are built with an explicit length of 4. This stores a NUL, a CR and
    // 0xFF as raw bytes rather than a string cut short at the NUL.
    batch.traffic = {{1000, TrafficDirection::Received, 0, std::string("a\0\r\xFF", 4)},
                     {1001, TrafficDirection::Sent, 1, "b"},
                     {1002, TrafficDirection::Internet, 0, "c"}};
    ASSERT_TRUE(db->write(batch).ok());

    RestoredHistory restored;
    // Default RestoreLimits ask for everything that was written.
    ASSERT_TRUE(db->restore({}, restored).ok());
    ASSERT_EQ(restored.stations.size(), 2u);
    EXPECT_EQ(restored.stations[0].station, batch.stations[0]);
    EXPECT_EQ(restored.stations[1].station, batch.stations[1]);
    EXPECT_THAT(restored.stations[0].track,
                ElementsAre(TrackPoint{51.5, -0.12, 1000}, TrackPoint{51.6, -0.13, 1005}));
    ASSERT_EQ(restored.messages.size(), 2u);
    EXPECT_EQ(restored.messages[0], batch.messages[0].record);
    EXPECT_EQ(restored.messages[1], batch.messages[1].record);
    ASSERT_EQ(restored.sentMessages.size(), 2u);
    // Sent messages are compared through std::tie over the listed fields, so only those fields are
    // checked here.
    for (std::size_t i = 0; i < 2; ++i) {
        const OutgoingMessage& a = restored.sentMessages[i];
        const OutgoingMessage& b = batch.sentMessages[i];
        EXPECT_EQ(std::tie(a.time, a.addressee, a.number, a.text, a.frame, a.state, a.tries,
                           a.dueAt, a.waitNote),
                  std::tie(b.time, b.addressee, b.number, b.text, b.frame, b.state, b.tries,
                           b.dueAt, b.waitNote));
    }
    EXPECT_EQ(restored.nextMessageNumber, 9);

    std::vector<StoredPosition> track;
    // The key is passed with spaces around it and still finds AB1CD-9's two points.
    ASSERT_TRUE(db->track(" AB1CD-9 ", track).ok());
    EXPECT_EQ(track, batch.positions);
    std::vector<TrafficRecord> traffic;
    // The range 1000 to 1001 returns the records at both ends and leaves out the one at 1002, so
    // both bounds are inclusive.
    ASSERT_TRUE(db->traffic(1000, 1001, traffic).ok());
    EXPECT_THAT(traffic, ElementsAre(batch.traffic[0], batch.traffic[1]));

    // A later write of the same station and sent message replaces them.
    HistoryBatch later;
    later.stations = {sampleStation("AB1CD-9", 0, 2000)};
    later.stations[0].record.comment = "Moved";
    // Number 8 is the second message already stored. Writing it again keeps the count at two and
    // updates that entry's state in place.
    later.sentMessages = {sampleSent(8, SendState::Sent, 1)};
    ASSERT_TRUE(db->write(later).ok());
    ASSERT_TRUE(db->restore({}, restored).ok());
    EXPECT_EQ(restored.stations[0].station, later.stations[0]);
    EXPECT_EQ(restored.sentMessages.size(), 2u);
    EXPECT_EQ(restored.sentMessages[1].state, SendState::Sent);
}

// What reception recorded comes back into new tables after a restart: lines, tracks, messages,
// and which station makes room first.
TEST_F(HistoryTest, ATableRestoredAfterARestartIsTheTableThatWasWritten) {
    RecordedStation before(clock);
    // The first position comes through a digipeater. The clock moves between frames so that each
    // station gets its own heard time.
    before.hear("AB1CD-9>APRS,N0DIG-3*,WIDE2-1:!5130.12N/00007.45W-Test");
    advance(5);
    before.hear("EF2GH>APRS:>Net open tonight");
    advance(5);
    // A second position for the same station, this time from the internet. It must come back as a
    // two-point track with both heard-through values.
    before.hear("AB1CD-9>APRS,TCPIP*:!5131.00N/00008.00W-Moved", HeardThrough::Internet);
    // A numbered message addressed to the fixture's own callsign, followed by a bulletin, gives
    // the message table two kinds of rows.
    before.hear("EF2GH>APRS::N0CALL-9 :Hello{12");
    before.hear("GH3IJ>APRS::BLN1     :Bulletin one");
    {
        // The inner block closes this database before the second open. A handle left open would
        // make the second open fail as Locked, as ASecondProgramFindsTheHistoryLocked shows.
        auto db = open();
        ASSERT_TRUE(db->write(before.recorder.take()).ok());
    }
    auto db = open();
    RestoredHistory restored;
    ASSERT_TRUE(db->restore({}, restored).ok());
    RecordedStation after(clock);
    // The listeners are detached so the restored rows do not reach this station's recorder.
    after.stations.setListener(nullptr);
    after.messages.setListener(nullptr);
    restoreTables(restored, after.stations, after.messages, after.settings.ownCallsign);

    // The tables are compared as their displayed lines, then slot by slot on heard time and track
    // points.
    EXPECT_EQ(testing::stationLines(after.stations), testing::stationLines(before.stations));
    EXPECT_EQ(testing::messageLines(after.messages), testing::messageLines(before.messages));
    for (std::uint16_t i = 0; i < before.stations.stationCount(); ++i) {
        EXPECT_EQ(after.stations.heardAt(i), before.stations.heardAt(i));
        const auto a = after.stations.track(i);
        const auto b = before.stations.track(i);
        EXPECT_EQ(std::vector<TrackPoint>(a.begin(), a.end()),
                  std::vector<TrackPoint>(b.begin(), b.end()));
    }
    EXPECT_EQ(after.stations.track(0).size(), 2u);
    std::vector<StoredPosition> track;
    ASSERT_TRUE(db->track("AB1CD-9", track).ok());
    ASSERT_EQ(track.size(), 2u);
    EXPECT_EQ(track[0].through, HeardThrough::Radio);
    EXPECT_EQ(track[1].through, HeardThrough::Internet);
}

// Everything a station's row shows comes back: the comment as the lists show it (a status, a
// weather report's readings, a comment with details taken out) and the frames it was heard in.
TEST_F(HistoryTest, RestoredStationsKeepTheirShownCommentAndFrameCount) {
    // Each frame is heard the number of times given, so each restored frame count can be checked
    // against a known number.
    const struct {
        std::string frame;
        int times;
    } heard[] = {
        {"AB1CD-9>APRS,WIDE2-1:!5130.12N/00007.45W>090/036/A=001234 Going home", 25},
        {"EF2GH>APRS:>Net open tonight", 3},
        {"GH3IJ>APRS:@141234z5130.12N/00007.45W_090/005g010t068r001p002P003h55b10150", 1},
        {"JK4LM>APRS:=5130.12N/00007.45W-PHG5132 Home station", 2},
    };
    RecordedStation before(clock);
    for (const auto& station : heard) {
        for (int i = 0; i < station.times; ++i) {
            before.hear(station.frame);
            // Moving the clock one second after each hearing gives every frame its own heard time.
            advance(1);
        }
    }
    {
        auto db = open();
        ASSERT_TRUE(db->write(before.recorder.take()).ok());
    }
    auto db = open();
    RestoredHistory restored;
    ASSERT_TRUE(db->restore({}, restored).ok());
    RecordedStation after(clock);
    restoreTables(restored, after.stations, after.messages, after.settings.ownCallsign);

    // Four distinct senders give exactly four stations.
    ASSERT_EQ(after.stations.stationCount(), std::size(heard));
    for (std::uint16_t i = 0; i < after.stations.stationCount(); ++i) {
        SCOPED_TRACE(heard[i].frame);
        // Each station had a comment or a status to show. Without this guard, the equality below
        // could pass on empty fields.
        EXPECT_FALSE(before.stations[i].facts.commentText.empty() &&
                     before.stations[i].status.empty());
        EXPECT_EQ(after.stations[i], before.stations[i]);
        // For example, the first frame was heard 25 times, so its restored count must be 25.
        EXPECT_EQ(after.stations.framesHeard(i), static_cast<std::uint32_t>(heard[i].times));
    }
}

// OLD and NEW both claim slot 1. NEW was heard later (200 against 100), so NEW keeps the slot and
// OLD is not restored. The remaining entries come back ordered by slot: A in slot 0, NEW in slot
// 1, C in slot 2.
TEST_F(HistoryTest, RestoreKeepsTheSlotsOfTheStationsThatHeldThemLast) {
    auto db = open();
    HistoryBatch batch;
    batch.stations = {sampleStation("OLD", 1, 100), sampleStation("A", 0, 300),
                      sampleStation("NEW", 1, 200), sampleStation("C", 2, 150)};
    ASSERT_TRUE(db->write(batch).ok());
    RestoredHistory restored;
    ASSERT_TRUE(db->restore({}, restored).ok());
    std::vector<std::string> keys;
    for (const auto& entry : restored.stations) {
        keys.push_back(entry.station.key);
    }
    EXPECT_THAT(keys, ElementsAre("A", "NEW", "C"));

    RestoreLimits two;
    two.stations = 2; // the two heard last: A and NEW, in their slots
    ASSERT_TRUE(db->restore(two, restored).ok());
    ASSERT_EQ(restored.stations.size(), 2u);
    // C, heard at 150, is the oldest of the three, so the limit of two leaves it out.
    EXPECT_EQ(restored.stations[1].station.key, "NEW");
}

TEST_F(HistoryTest, AFileThatIsNoDatabaseIsSetAsideAndANewHistoryStarts) {
    // 8192 bytes from a generator with a fixed seed, so every run writes the same garbage.
    std::string garbage(8192, '\0');
    std::mt19937 random(7);
    for (char& c : garbage) {
        c = static_cast<char>(random());
    }
    home.write(kHistoryFileName, garbage);
    // A leftover write-ahead log next to the damaged file must be moved aside with it, under the
    // same name plus "-wal".
    home.write(std::string(kHistoryFileName) + "-wal", "stale");
    const HistoryOpening opening = HistoryDatabase::open(file(), clock.now());
    // Damage does not stop the program: open still hands back a working database, and the note
    // names where the old file went.
    ASSERT_TRUE(opening.database) << opening.result.error;
    EXPECT_EQ(opening.note, "History: velmora.db was damaged; it was set aside as "
                            "velmora.db.corrupt-2026-12-12 and a new history started");
    EXPECT_EQ(home.read("velmora.db.corrupt-2026-12-12"), garbage);
    EXPECT_EQ(home.read("velmora.db.corrupt-2026-12-12-wal"), "stale");
    // The braces fill the batch in order: one station, then five empty groups.
    EXPECT_TRUE(opening.database->write({{sampleStation("A", 0, 1)}, {}, {}, {}, {}, {}}).ok());
    // The first aside name is now taken, so a second damaged file at the same moment gets "-2"
    // appended.
    EXPECT_EQ(corruptAsideName(file(), clock.now()).filename(), "velmora.db.corrupt-2026-12-12-2");
}

TEST_F(HistoryTest, AHomeThatCannotBeWrittenGivesANoteAndNoHistory) {
    // "file" is a regular file, so no database can be created beneath it. Open returns no database
    // and reports ReadOnly.
    home.write("file", "");
    const HistoryOpening opening =
        HistoryDatabase::open(home.path() / "file" / kHistoryFileName, clock.now());
    EXPECT_FALSE(opening.database);
    EXPECT_EQ(opening.result.failure, HistoryFailure::ReadOnly);
    EXPECT_THAT(opening.note, HasSubstr("History off: "));
    EXPECT_THAT(opening.note, HasSubstr("cannot be written"));
}

TEST_F(HistoryTest, ASecondProgramFindsTheHistoryLocked) {
    // The first handle stays open for the whole test, which holds the lock while the second open
    // is tried.
    auto first = open();
    ASSERT_TRUE(first->write({{sampleStation("A", 0, 1)}, {}, {}, {}, {}, {}}).ok());
    const HistoryOpening second = HistoryDatabase::open(file(), clock.now());
    EXPECT_FALSE(second.database);
    EXPECT_EQ(second.result.failure, HistoryFailure::Locked);
    EXPECT_THAT(second.note, HasSubstr("in use by another program"));
}

// A disk that fills up is simulated by SQLite's page limit: the write fails as a whole.
TEST_F(HistoryTest, AFullDiskFailsTheWriteWholeAndSaysSo) {
    // The third argument is the page limit. 2000 rows of 200 bytes each, about 400 KB of payload,
    // exceed it, so the write reports Full.
    HistoryOpening opening = HistoryDatabase::open(file(), clock.now(), 24);
    ASSERT_TRUE(opening.database) << opening.note;
    HistoryBatch batch;
    batch.stations = {sampleStation("A", 0, 1)};
    for (int i = 0; i < 2000; ++i) {
        batch.traffic.push_back({i, TrafficDirection::Received, 0, std::string(200, 'x')});
    }
    const HistoryResult result = opening.database->write(batch);
    EXPECT_EQ(result.failure, HistoryFailure::Full) << result.error;
    RestoredHistory restored;
    ASSERT_TRUE(opening.database->restore({}, restored).ok());
    // The station in the same batch is missing afterward, so the failed write left nothing behind.
    EXPECT_TRUE(restored.stations.empty());
}

TEST_F(HistoryTest, AnOlderSchemaIsBroughtUpToDateWithItsRecords) {
    {
        // A version 1 file is built by hand: schema step 1 only, user_version set to 1, and rows
        // in that version's column layout.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(history_detail::execute(db, history_detail::schemaStep(1)), SQLITE_OK);
        // The positions row has five values and no heard-through column. After migration it reads
        // back as Radio.
        ASSERT_EQ(history_detail::execute(
                      db, "PRAGMA user_version=1;"
                          "INSERT INTO stations VALUES(1, 'AB1CD-9', 0, 100, 'AB1CD-9 ', "
                          "'5130.12N', '00007.45W', '', 'Heard Direct', 'Test', '/>', NULL, "
                          "NULL, '');"
                          "INSERT INTO positions VALUES(1, 100, 51.5, -0.12, 'Heard Direct');"),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    auto db = open();
    // Opening runs the migration, so the file now reports the current schema version.
    EXPECT_EQ(db->schemaVersion(), kHistorySchemaVersion);
    std::vector<StoredPosition> track;
    ASSERT_TRUE(db->track("AB1CD-9", track).ok());
    EXPECT_THAT(track, ElementsAre(StoredPosition{
                           "AB1CD-9", {51.5, -0.12, 100}, "Heard Direct", HeardThrough::Radio}));
    RestoredHistory restored;
    ASSERT_TRUE(db->restore({}, restored).ok());
    ASSERT_EQ(restored.stations.size(), 1u);
    EXPECT_EQ(restored.stations[0].station.record.comment, "Test");
}

// A station kept by an earlier version comes back with its comment, heard at least once, and
// takes the newer columns at its next write.
TEST_F(HistoryTest, AStationOfEveryEarlierSchemaIsRestoredAndWrittenOn) {
    // Each earlier version gets its own file, built with steps 1 through that version and stamped
    // with it.
    for (int version = 1; version < kHistorySchemaVersion; ++version) {
        SCOPED_TRACE(version);
        {
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open(file().c_str(), &raw), SQLITE_OK);
            for (int step = 1; step <= version; ++step) {
                ASSERT_EQ(history_detail::execute(raw, history_detail::schemaStep(step)),
                          SQLITE_OK);
            }
            const std::string rows =
                "PRAGMA user_version=" + std::to_string(version) +
                ";INSERT INTO stations VALUES(1, 'AB1CD-9', 0, 100, 'AB1CD-9 ', '5130.12N', "
                "'00007.45W', '', 'Heard Direct', 'Test', '/>', NULL, NULL, '')";
            ASSERT_EQ(history_detail::execute(raw, rows.c_str()), SQLITE_OK);
            sqlite3_close(raw);
        }
        auto db = open();
        EXPECT_EQ(db->schemaVersion(), kHistorySchemaVersion);
        RestoredHistory restored;
        ASSERT_TRUE(db->restore({}, restored).ok());
        ASSERT_EQ(restored.stations.size(), 1u);
        StoredStation station = restored.stations[0].station;
        EXPECT_EQ(station.record.comment, "Test");
        EXPECT_EQ(station.frames, 1u);
        // These fields are set to non-default values before writing. Reading them back equal shows
        // that the migrated file stores and returns them.
        station.record.facts.commentText = "Test";
        station.frames = 7;
        ASSERT_TRUE(db->write({{station}, {}, {}, {}, {}, {}}).ok());
        ASSERT_TRUE(db->restore({}, restored).ok());
        EXPECT_EQ(restored.stations[0].station, station);
        // The handle is closed before the file is removed, so the next version starts from an
        // empty home.
        db.reset();
        std::filesystem::remove(file());
    }
}

TEST_F(HistoryTest, ANewerSchemaIsLeftAlone) {
    { auto db = open(); }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(history_detail::execute(raw, "PRAGMA user_version=99"), SQLITE_OK);
    sqlite3_close(raw);
    const HistoryOpening opening = HistoryDatabase::open(file(), clock.now());
    EXPECT_FALSE(opening.database);
    EXPECT_THAT(opening.note, HasSubstr("newer version"));
    // A file marked with a newer version is refused but not set aside; it stays where it was.
    EXPECT_TRUE(home.exists(kHistoryFileName));
}

TEST_F(HistoryTest, RetentionDropsWhatIsOlderThanTheDaysKept) {
    auto db = open();
    constexpr long long kDay = 86400;
    // Day 100 in seconds. Records 31 days old fall outside a 30-day window, and those 29 days old
    // fall inside it.
    const long long now = 100 * kDay;
    HistoryBatch batch;
    batch.stations = {sampleStation("OLD", 0, now - 31 * kDay),
                      sampleStation("NEW", 1, now - 29 * kDay)};
    // NEW has one point 31 days old. That point goes on its own, even though the station itself is
    // kept.
    batch.positions = {{"OLD", {1, 1, now - 31 * kDay}},
                       {"NEW", {2, 2, now - 31 * kDay}},
                       {"NEW", {3, 3, now - 29 * kDay}}};
    batch.messages = {{now - 31 * kDay, {"OLD", "X", "old", ""}},
                      {now - kDay, {"NEW", "X", "new", ""}}};
    batch.traffic = {{now - 31 * kDay, TrafficDirection::Received, 0, "old"},
                     {now, TrafficDirection::Received, 0, "new"}};
    ASSERT_TRUE(db->write(batch).ok());
    // 30 days kept, with a size cap of 2^40 bytes. Nothing here comes near that cap, so only age
    // decides what goes.
    ASSERT_TRUE(db->prune(now, {30, 1LL << 40}).ok());

    RestoredHistory restored;
    ASSERT_TRUE(db->restore({}, restored).ok());
    ASSERT_EQ(restored.stations.size(), 1u);
    EXPECT_EQ(restored.stations[0].station.key, "NEW");
    EXPECT_THAT(restored.stations[0].track, ElementsAre(TrackPoint{3, 3, now - 29 * kDay}));
    ASSERT_EQ(restored.messages.size(), 1u);
    EXPECT_EQ(restored.messages[0].message, "new");
    std::vector<TrafficRecord> traffic;
    // The record stamped exactly at `now` is still returned.
    ASSERT_TRUE(db->traffic(0, now, traffic).ok());
    ASSERT_EQ(traffic.size(), 1u);
    EXPECT_EQ(traffic[0].bytes, "new");
}

TEST_F(HistoryTest, RetentionTakesTheOldestTrafficFirstUntilUnderTheSizeCap) {
    auto db = open();
    HistoryBatch batch;
    // 4000 rows of 500 bytes each make 2,000,000 bytes of payload, so usedBytes must exceed that.
    for (int i = 0; i < 4000; ++i) {
        batch.traffic.push_back({i, TrafficDirection::Received, 0, std::string(500, 'x')});
    }
    ASSERT_TRUE(db->write(batch).ok());
    const long long full = db->usedBytes();
    ASSERT_GT(full, 2'000'000);
    // Every time from 0 to 3999 seconds is within 30 days of 4000, so only the half-size cap
    // removes rows.
    ASSERT_TRUE(db->prune(4000, {30, full / 2}).ok());
    EXPECT_LE(db->usedBytes(), full / 2);
    std::vector<TrafficRecord> traffic;
    ASSERT_TRUE(db->traffic(0, 4000, traffic).ok());
    ASSERT_FALSE(traffic.empty());
    // Over 1500 of the 4000 rows must remain, so pruning stops near the cap instead of removing
    // much more.
    EXPECT_GT(traffic.size(), 1500u);
    EXPECT_EQ(traffic.back().time, 3999); // the newest stayed
}

} // namespace
} // namespace velmora
