// The history's thread: tasks run in the order handed over, runAndWait returns once its task
// ran, and what is queued when the writer ends still runs.
#include "core/history/history_writer.h"
#include "history_fixture.h"

#include <gmock/gmock.h>

namespace velmora {
namespace {

using ::testing::ElementsAre;
using HistoryWriterTest = testing::HistoryTest;

TEST_F(HistoryWriterTest, TheWritersTasksRunInOrderAndAllOfThemBeforeItEnds) {
    std::vector<int> ran;
    std::mutex mutex;
    const auto task = [&](int n) {
        return [&, n](HistoryDatabase&) {
            const std::lock_guard lock(mutex);
            ran.push_back(n);
        };
    };
    {
        HistoryWriter writer(open());
        writer.post(task(1));
        writer.post(task(2));
        writer.runAndWait(task(3));
        EXPECT_THAT(ran, ElementsAre(1, 2, 3));
        EXPECT_EQ(writer.pending(), 0u);
        writer.post(task(4));
        writer.post([](HistoryDatabase& db) {
            HistoryBatch batch;
            batch.traffic.push_back({1, TrafficDirection::Received, 0, "x"});
            EXPECT_TRUE(db.write(batch).ok());
        });
    }
    EXPECT_THAT(ran, ElementsAre(1, 2, 3, 4));
    std::vector<TrafficRecord> traffic;
    ASSERT_TRUE(open()->traffic(0, 10, traffic).ok());
    EXPECT_EQ(traffic.size(), 1u);
}

} // namespace
} // namespace velmora
