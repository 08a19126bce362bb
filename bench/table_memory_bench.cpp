// Peak memory of the station and message tables filled with the largest frames the link
// accepts, with the copies the two list windows take. One iteration: the figure is the peak
// resident size of the process (run one size per process, e.g. --benchmark_filter=.../8192).
#include "core/app/clock.h"
#include "core/app/error_log.h"
#include "core/station/reception_handler.h"
#include "reception_rig.h"
#include "support/monitor_texts.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace velmora {
namespace {

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A monitored frame from `from` whose data is exactly `size` bytes: `head` padded with "x".
AgwFrame frameOfSize(const std::string& from, const std::string& head, std::size_t size) {
    std::string info = head;
    AgwFrame frame = testing::monitorFrame(from, "WIDE1-1*", info);
    while (frame.data.size() != size) { // the Len= field may grow a digit on the way
        if (frame.data.size() < size) {
            info.append(size - frame.data.size(), 'x');
        } else {
            info.resize(info.size() - (frame.data.size() - size));
        }
        frame = testing::monitorFrame(from, "WIDE1-1*", info);
    }
    return frame;
}

void BM_FullTablesOfLargestFrames(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    NullErrorLog errors;
    ReceptionRig rig(errors);
    ReceptionHandler& handler = rig.handler;
    std::size_t largest = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kStationSlots; ++i) {
            const std::string call = "S" + std::to_string(i);
            const AgwFrame position = frameOfSize(call, "!5130.12N/00007.45W-", size);
            const AgwFrame status = frameOfSize(call, ">", size);
            largest = std::max({largest, position.data.size(), status.data.size()});
            handler.handleFrame(position);
            handler.handleFrame(status);
        }
        for (std::size_t i = 0; i < kMessageSlots; ++i) {
            const AgwFrame bulletin =
                frameOfSize("S" + std::to_string(i % 100), ":BLN1     :" + std::to_string(i), size);
            largest = std::max(largest, bulletin.data.size());
            handler.handleFrame(bulletin);
        }
        // What the Stations Heard and Messages Received windows keep.
        std::vector<StationRecord> stationList(kStationSlots);
        for (std::size_t i = 0; i < rig.stations->stationCount(); ++i) {
            stationList[i] = (*rig.stations)[i];
        }
        std::vector<MessageRecord> messageList(kMessageSlots);
        for (std::size_t i = 0; i < rig.messages->messageCount(); ++i) {
            messageList[i] = (*rig.messages)[i];
        }
        benchmark::DoNotOptimize(stationList.data());
        benchmark::DoNotOptimize(messageList.data());
        state.counters["peak_MB"] = peakMegabytes();
    }
    state.counters["frame_bytes"] = static_cast<double>(largest);
    state.counters["stations"] = rig.stations->stationCount();
    state.counters["messages"] = rig.messages->messageCount();
}
BENCHMARK(BM_FullTablesOfLargestFrames)
    ->Arg(8 * 1024)
    ->Arg(64 * 1024)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
