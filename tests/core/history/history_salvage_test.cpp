// A history that reads only in part: a table missing or pages damaged inside a table. It is set
// aside like any damaged file, and what still reads comes over into the new history.
#include "core/history/history_sql.h"
#include "history_fixture.h"

#include <fstream>

namespace velmora {
namespace {

using testing::HistoryTest;
using testing::RecordedStation;

constexpr const char* kCarriedNote = "History: velmora.db was damaged; it was set aside as "
                                     "velmora.db.corrupt-2026-12-12 and a new history started "
                                     "with the records that still read";

void runSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(history_detail::execute(raw, sql.c_str()), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

class SalvageTest : public HistoryTest {
protected:
    // Two stations with tracks, a message, an outgoing message number and some traffic.
    void writeHistory(int trafficFrames = 10) {
        RecordedStation station(clock);
        station.hear("AB1CD-9>APRS,WIDE2-1:!5130.12N/00007.45W>Going home");
        advance(5);
        station.hear("AB1CD-9>APRS:!5131.00N/00008.00W>Going home");
        station.hear("EF2GH>APRS::N0CALL-9 :Hello{12");
        for (int i = 0; i < trafficFrames; ++i) {
            station.hear("GH3IJ>APRS:>" + std::string(200, static_cast<char>('a' + i % 26)));
        }
        station.recorder.noteOutbox({}, 42);
        auto db = open();
        ASSERT_TRUE(db->write(station.recorder.take()).ok());
    }

    HistoryOpening reopen() { return HistoryDatabase::open(file(), clock.now()); }
};

TEST_F(SalvageTest, AHistoryMissingATableIsSetAsideAndWhatReadsComesBack) {
    const struct {
        std::string dropped;
        bool messagesBack;
        bool numberBack;
    } cases[] = {
        {"messages", false, true},
        {"counters", true, false},
        {"messages; DROP TABLE counters", false, false},
        {"sent_messages", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dropped);
        writeHistory();
        runSql(file(), "DROP TABLE " + c.dropped);
        HistoryOpening opening = reopen();
        ASSERT_TRUE(opening.database) << opening.note;
        EXPECT_EQ(opening.note, kCarriedNote);
        EXPECT_TRUE(home.exists("velmora.db.corrupt-2026-12-12"));
        ASSERT_TRUE(opening.setAside);
        RestoredHistory restored;
        ASSERT_TRUE(opening.database->restore({}, restored).ok());
        ASSERT_EQ(restored.stations.size(), 3u);
        EXPECT_EQ(restored.stations[0].station.key, "AB1CD-9");
        EXPECT_EQ(restored.stations[0].track.size(), 2u);
        EXPECT_EQ(restored.messages.size(), c.messagesBack ? 1u : 0u);
        EXPECT_EQ(restored.nextMessageNumber, c.numberBack ? std::optional<int>(42) : std::nullopt);
        std::vector<TrafficRecord> traffic;
        ASSERT_TRUE(opening.database->traffic(0, 1LL << 40, traffic).ok());
        EXPECT_TRUE(traffic.empty()); // left for the history's thread
        EXPECT_TRUE(opening.database->carryOver(*opening.setAside, CarriedRecords::Traffic));
        ASSERT_TRUE(opening.database->traffic(0, 1LL << 40, traffic).ok());
        EXPECT_EQ(traffic.size(), 13u);
        opening.database.reset();
        for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
            std::filesystem::remove(entry.path());
        }
    }
}

// Damage inside the traffic's pages, where no look at the schema goes, is found by the check;
// set aside, the file gives the new history the stations, written before the traffic.
TEST_F(SalvageTest, PagesDamagedInsideTheTrafficFailTheCheckAndTheRestComesOver) {
    writeHistory(4000);
    const long long pages = static_cast<long long>(std::filesystem::file_size(file())) / 4096;
    ASSERT_GT(pages, 200);
    {
        std::fstream bytes(file(), std::ios::in | std::ios::out | std::ios::binary);
        for (long long page = pages - 20; page < pages - 2; page += 3) {
            bytes.seekp(page * 4096);
            bytes.write(std::string(4096, '\x5A').data(), 4096);
        }
    }
    auto damaged = open();
    const HistoryResult checked = damaged->check();
    EXPECT_EQ(checked.failure, HistoryFailure::Corrupt) << checked.error;
    damaged.reset();

    const auto aside = HistoryDatabase::setAside(file(), clock.now());
    ASSERT_TRUE(aside);
    auto fresh = open();
    EXPECT_TRUE(fresh->carryOver(*aside));
    EXPECT_TRUE(fresh->check().ok());
    RestoredHistory restored;
    ASSERT_TRUE(fresh->restore({}, restored).ok());
    ASSERT_EQ(restored.stations.size(), 3u);
    EXPECT_EQ(restored.stations[0].track.size(), 2u);
    EXPECT_EQ(restored.nextMessageNumber, 42);
}

} // namespace
} // namespace velmora
