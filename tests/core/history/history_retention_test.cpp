// Retention in steps: the size cap kept at each write, the freed pages given back to the disk
// (an older file's auto-vacuum turned on), the write-ahead log emptied, oversized frames cut,
// and a stop that ends a long prune at its next step.
#include "core/history/history_schema.h"
#include "core/history/history_sql.h"
#include "core/history/history_writer.h"
#include "history_fixture.h"

#include <future>
#include <thread>

namespace velmora {
namespace {

using testing::HistoryTest;

HistoryBatch trafficFlood(long long first, int frames, std::size_t bytes) {
    HistoryBatch batch;
    for (int i = 0; i < frames; ++i) {
        batch.traffic.push_back(
            {first + i, TrafficDirection::Received, 0, std::string(bytes, 'x')});
    }
    return batch;
}

long long fileBytes(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return error ? 0 : static_cast<long long>(size);
}

long long trafficCount(HistoryDatabase& db) {
    std::vector<TrafficRecord> traffic;
    EXPECT_TRUE(db.traffic(0, 1LL << 40, traffic).ok());
    return static_cast<long long>(traffic.size());
}

std::filesystem::path walOf(const std::filesystem::path& file) {
    return file.string() + "-wal";
}

// A flood written second by second stays within the cap on the disk, the log included.
TEST_F(HistoryTest, AFloodKeepsTheFileWithinItsCapAtEveryWrite) {
    constexpr long long kCap = 2 * 1024 * 1024;
    auto db = open();
    for (int second = 0; second < 40; ++second) {
        ASSERT_TRUE(db->write(trafficFlood(second * 1000LL, 1000, 300)).ok());
        ASSERT_TRUE(db->keepWithin(kCap).ok());
        ASSERT_LE(db->usedBytes(), kCap) << "after second " << second;
        ASSERT_LE(fileBytes(file()), kCap + kCap / 10) << "after second " << second;
        ASSERT_LE(fileBytes(walOf(file())), 8 * 1024 * 1024) << "after second " << second;
    }
    EXPECT_GT(trafficCount(*db), 2000); // the newest stayed
}

// After a prune the file is the size of what it keeps, whether it was made by this version or
// by one without auto-vacuum, and the log is empty.
TEST_F(HistoryTest, APruneGivesTheFreedPagesBackToTheDisk) {
    for (const int madeBy : {2, kHistorySchemaVersion}) {
        SCOPED_TRACE(madeBy);
        if (madeBy < kHistorySchemaVersion) {
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open(file().c_str(), &raw), SQLITE_OK);
            for (int step = 1; step <= madeBy; ++step) {
                ASSERT_EQ(history_detail::execute(raw, history_detail::schemaStep(step)),
                          SQLITE_OK);
            }
            const std::string version = "PRAGMA user_version=" + std::to_string(madeBy);
            ASSERT_EQ(history_detail::execute(raw, version.c_str()), SQLITE_OK);
            sqlite3_close(raw);
        }
        {
            auto db = open();
            ASSERT_TRUE(db->write(trafficFlood(0, 20000, 500)).ok());
            const long long full = db->usedBytes();
            ASSERT_GT(full, 10'000'000);
            ASSERT_TRUE(db->prune(20000, {30, full / 4}).ok());
            EXPECT_LE(fileBytes(file()), full / 4);
            EXPECT_EQ(fileBytes(walOf(file())), 0);
            EXPECT_GT(trafficCount(*db), 1000);
        }
        std::filesystem::remove(file());
    }
}

TEST_F(HistoryTest, TheTrafficKeepsAFramesHeaderAndAtMostAFramesInformation) {
    const std::string header =
        " 1:Fm AB1CD-9 To APRS Via WIDE2-1 <UI pid=F0 Len=7680 PF=0 >[20:51:59]";
    const std::string longHeader(7680, 'H');
    const struct {
        std::string monitor;
        std::string kept;
    } cases[] = {
        {header + "\r>Net open\r", header + "\r>Net open\r"},
        {header + "\r" + std::string(256, 'i') + "\r",
         header + "\r" + std::string(256, 'i') + "\r"},
        {header + "\r" + std::string(7680, 'i') + "\r",
         header + "\r" + std::string(256, 'i') + "\r"},
        {header + "\r" + std::string(7680, 'i'), header + "\r" + std::string(256, 'i') + "\r"},
        {longHeader, longHeader.substr(0, 256)},
        {longHeader + "\rinfo\r", longHeader.substr(0, 256) + "\rinfo\r"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keptTrafficText(c.monitor), c.kept) << c.monitor.substr(0, 80);
    }
    RecordedStation station(clock);
    station.hear("AB1CD-9>APRS:>" + std::string(7000, 'x'));
    const HistoryBatch batch = station.recorder.take();
    ASSERT_EQ(batch.traffic.size(), 1u);
    EXPECT_LE(batch.traffic[0].bytes.size(), kKeptHeaderBytes + kKeptInfoBytes + 2);
    EXPECT_TRUE(batch.traffic[0].bytes.starts_with(" 1:Fm AB1CD-9 To APRS"));
}

// The program's end asks the writer to stop while a prune of a big history waits behind a
// write: the prune leaves at once instead of deleting on.
TEST_F(HistoryTest, AStopRequestedEndsAPruneAtItsNextStep) {
    auto db = open();
    ASSERT_TRUE(db->write(trafficFlood(0, 20000, 200)).ok());
    HistoryDatabase* database = db.get();
    auto writer = std::make_unique<HistoryWriter>(std::move(db));
    std::promise<void> release;
    writer->post([gate = release.get_future().share()](HistoryDatabase&) { gate.wait(); });
    HistoryResult pruned{HistoryFailure::Unavailable, "not run"};
    writer->post([&](HistoryDatabase& db) { pruned = db.prune(20000, {30, 0}); });
    std::thread ending([&] { writer.reset(); });
    for (int i = 0; i < 10'000 && !database->stopRequested(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(database->stopRequested());
    release.set_value();
    ending.join();
    EXPECT_TRUE(pruned.ok()) << pruned.error;
    EXPECT_EQ(trafficCount(*open()), 20000);
}

} // namespace
} // namespace velmora
