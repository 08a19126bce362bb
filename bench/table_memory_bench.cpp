// Peak memory of the station and message tables filled with the largest frames the link
// accepts, with the copies the two list windows take. One iteration: the figure is the peak
// resident size of the process (run one size per process, e.g. --benchmark_filter=.../8192).
#include "core/app/clock.h"
#include "core/app/error_log.h"
#include "core/station/reception_handler.h"
#include "reception_rig.h"
#include "support/monitor_texts.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The resident size now, after the allocator has handed its free pages back: a case measured
// after a larger one then grows by what it takes, not by what the larger one left behind.
double residentMegabytes() {
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long sizePages = 0;
    long residentPages = 0;
    statm >> sizePages >> residentPages;
    return static_cast<double>(residentPages) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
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

// Every station moving: each track at its bound of distinct places, heard through the reception
// path. The figure is the growth of the resident size over the tables without tracks.
void BM_FullTracks(benchmark::State& state) {
    NullErrorLog errors;
    ReceptionRig rig(errors);
    for (auto _ : state) {
        const double before = residentMegabytes();
        for (std::size_t place = 0; place < kTrackPoints; ++place) {
            for (std::size_t i = 0; i < kStationSlots; ++i) {
                char info[40];
                std::snprintf(info, sizeof info, "!51%02zu.%02zuN/000%02zu.45W>", place / 100,
                              place % 100, i % 60);
                rig.handler.handleFrame(
                    testing::monitorFrame("S" + std::to_string(i), "WIDE1-1*", info));
            }
        }
        state.counters["track_MB"] = residentMegabytes() - before;
    }
    std::size_t points = 0;
    for (std::uint16_t i = 0; i < rig.stations->stationCount(); ++i) {
        points += rig.stations->track(i).size();
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_FullTracks)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
