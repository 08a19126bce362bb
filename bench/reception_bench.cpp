// Speed of the reception handler over real traffic with every station slot taken.
#include "core/app/clock.h"
#include "core/app/error_log.h"
#include "core/station/reception_handler.h"
#include "reception_rig.h"
#include "support/monitor_texts.h"
#include "support/real_packets.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Times the reception handler and station lookup with the station table full. corpusFrames turns
// every recorded real packet into a monitor frame. The full-table benchmark feeds the corpus once,
// then FILL-numbered position reports until the table reports full, and only then times whole
// passes over the corpus. The search benchmark fills a bare table with AB…CD-9 calls and times
// four lookups per iteration.
std::vector<AgwFrame> corpusFrames() {
    std::vector<AgwFrame> frames;
    for (const testing::RealPacket& packet : testing::readRealPackets()) {
        frames.push_back(testing::monitorFrameOfTnc2(packet.tnc2));
    }
    return frames;
}

// Same position, path and text for every call; only the sender differs.
AgwFrame positionFrom(const std::string& call) {
    return testing::monitorFrameOfTnc2(call + ">APRS,WIDE1-1:!5130.12N/00007.45W-Filler");
}

void BM_ReceptionFullStationTable(benchmark::State& state) {
    const std::vector<AgwFrame> frames = corpusFrames();
    NullErrorLog errors;
    ReceptionRig rig(errors);
    ReceptionHandler& handler = rig.handler;
    // The corpus's own stations first, so that most frames update a known slot.
    for (const auto& frame : frames) {
        handler.handleFrame(frame);
    }
    // FILL0, FILL1, … go in until isFull, so the timed passes below run with every slot taken.
    for (int i = 0; !rig.stations->isFull(); ++i) {
        handler.handleFrame(positionFrom("FILL" + std::to_string(i)));
    }

    for (auto _ : state) {
        for (const auto& frame : frames) {
            handler.handleFrame(frame);
        }
    }
    // One item per frame handled, so the reported rate is frames per second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(frames.size()));
    state.counters["stations"] = rig.stations->stationCount();
}
BENCHMARK(BM_ReceptionFullStationTable)->Unit(benchmark::kMillisecond);

void BM_StationSearchFullTable(benchmark::State& state) {
    StationTable table;
    for (int i = 0; !table.isFull(); ++i) {
        table.addStation("AB" + std::to_string(i) + "CD-9 ");
    }
    // Two calls keep the trailing space the added calls carry and two drop it; NEWCALL-1 is never
    // added.
    const std::string calls[] = {"AB1000CD-9 ", "AB17CD-9", "NEWCALL-1 ", "AB500CD-9"};
    for (auto _ : state) {
        for (const auto& call : calls) {
            benchmark::DoNotOptimize(table.findStation(call));
        }
    }
    // Matches the four calls looked up in each iteration.
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_StationSearchFullTable);

} // namespace
} // namespace velmora
