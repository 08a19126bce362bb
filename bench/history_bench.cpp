// The station history's costs: start-up's restore of full tables from a file holding 1,000,000
// positions (target: under 500 ms), and the bytes the file takes per stored frame of real
// traffic. Run: history_bench [--benchmark_filter=...]
#include "core/history/history_database.h"
#include "core/history/history_recorder.h"
#include "core/history/history_restore.h"
#include "history_bench_files.h"
#include "reception_rig.h"
#include "support/monitor_texts.h"
#include "support/real_packets.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace velmora {
namespace {

// Turns a failed write into an exception carrying the database's error text, so a setup step
// cannot go on and measure a partly written file.
void writeOrThrow(HistoryDatabase& db, const HistoryBatch& batch) {
    if (const HistoryResult result = db.write(batch); !result.ok()) {
        throw std::runtime_error(result.error);
    }
}

// A full station table (1001 stations, each with its share of the positions), a full message
// table and 100 sent messages.
std::filesystem::path fullHistory(long long positions) {
    const auto dir = historyBenchDir("restore");
    auto db = openHistoryOrThrow(dir / kHistoryFileName);
    constexpr long long kStations = kStationSlots;
    HistoryBatch batch;
    for (long long i = 0; i < kStations; ++i) {
        StoredStation station{"STN" + std::to_string(i), static_cast<std::size_t>(i), 1000 + i, {}};
        station.record.callsign = station.key + " ";
        station.record.Lat = "5130.12N";
        station.record.Lon = "00007.45W";
        station.record.path = "N0DIG-3*";
        station.record.comment = "A comment of a usual length for a station";
        batch.stations.push_back(std::move(station));
    }
    writeOrThrow(*db, batch);
    // Emptied after the stations are written so the later writes do not store them a second time.
    batch = {};
    for (long long n = 0; n < positions; ++n) {
        // Positions go round-robin over the stations, and each full round moves a station by
        // another 1e-4 degrees and one time step: if kStations is 1001, n = 2003 goes to STN1 with
        // step 2e-4 and time 100002.
        const long long station = n % kStations;
        const double step = static_cast<double>(n / kStations) * 1e-4;
        batch.positions.push_back({"STN" + std::to_string(station),
                                   {51.5 + step, -0.12 - step, 100000 + n / kStations},
                                   "N0DIG-3*"});
        // Flushed every 100000 positions to keep one batch's memory bounded; what is left over
        // goes out with the messages in the final write.
        if (batch.positions.size() == 100000) {
            writeOrThrow(*db, batch);
            batch = {};
        }
    }
    for (std::size_t m = 0; m < kMessageSlots; ++m) {
        batch.messages.push_back(
            {static_cast<long long>(m), {"STN1 ", "BLN1", "Message " + std::to_string(m), ""}});
    }
    for (int s = 1; s <= 100; ++s) {
        OutgoingMessage sent;
        sent.time = "14:03:22";
        sent.addressee = "STN1";
        sent.number = s;
        sent.text = "Hello";
        batch.sentMessages.push_back(sent);
    }
    // The sent messages took numbers 1 to 100, so the next one to give out is 101.
    batch.nextMessageNumber = 101;
    writeOrThrow(*db, batch);
    return dir;
}

void BM_RestoreFullTables(benchmark::State& state) {
    // The file is built once, outside the timed loop, so each iteration times only opening it, the
    // restore and filling the tables.
    const auto dir = fullHistory(state.range(0));
    std::size_t points = 0;
    for (auto _ : state) {
        auto db = openHistoryOrThrow(dir / kHistoryFileName);
        RestoredHistory restored;
        // A failed restore marks the run as an error and leaves the loop, so no timing from a
        // broken file is reported.
        if (!db->restore({}, restored).ok()) {
            state.SkipWithError("restore failed");
            break;
        }
        StationTable stations;
        MessageTable messages;
        restoreTables(restored, stations, messages, "NOCALL-9");
        // Reset on each iteration so the counter holds one restore's track points, not a sum over
        // the five iterations.
        points = 0;
        for (std::uint16_t i = 0; i < stations.stationCount(); ++i) {
            points += stations.track(i).size();
        }
        benchmark::DoNotOptimize(points);
    }
    state.counters["stations"] = static_cast<double>(kStationSlots);
    state.counters["track_points_restored"] = static_cast<double>(points);
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(dir / kHistoryFileName)) / 1e6;
    // Removed only after the file size has been read for the counter.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RestoreFullTables)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Real packets through reception and the recorder, written a second's worth (2000 frames) at a
// time: the file's used bytes per frame.
void BM_BytesPerStoredFrame(benchmark::State& state) {
    // Built once; frames[n % frames.size()] below repeats the corpus in a cycle until `total`
    // frames have been handled.
    std::vector<AgwFrame> frames;
    for (const testing::RealPacket& packet : testing::readRealPackets()) {
        frames.push_back(testing::monitorFrameOfTnc2(packet.tnc2));
    }
    const auto total = static_cast<std::size_t>(state.range(0));
    double bytesPerFrame = 0;
    double writeMs = 0;
    for (auto _ : state) {
        const auto dir = historyBenchDir("bytes");
        auto db = openHistoryOrThrow(dir / kHistoryFileName);
        NullErrorLog errors;
        ReceptionRig rig(errors);
        HistoryRecorder recorder(*rig.stations, rig.clock);
        // With the recorder as listener, changes to the station and message tables reach it, and
        // take() later hands them over as one batch.
        rig.stations->setListener(&recorder);
        rig.messages->setListener(&recorder);
        const long long before = db->usedBytes();
        std::chrono::steady_clock::duration writing{};
        for (std::size_t n = 0; n < total; ++n) {
            const AgwFrame& frame = frames[n % frames.size()];
            rig.handler.handleFrame(frame);
            recorder.frameHandled(frame, HeardThrough::Radio);
            // A write every 2000 frames, plus one for a final partial batch: 100000 frames give 50
            // writes, while 2500 would give writes at 2000 and 2500.
            if ((n + 1) % 2000 == 0 || n + 1 == total) {
                const auto start = std::chrono::steady_clock::now();
                writeOrThrow(*db, recorder.take());
                writing += std::chrono::steady_clock::now() - start;
            }
        }
        bytesPerFrame = static_cast<double>(db->usedBytes() - before) / static_cast<double>(total);
        // Total write time divided by total / 2000, which is 50 for 100000 frames, gives the
        // average cost of one batch write.
        writeMs = std::chrono::duration<double, std::milli>(writing).count() /
                  (static_cast<double>(total) / 2000.0);
        // Detached here because the recorder, declared after the rig, is destroyed before it, and
        // the tables would otherwise keep a pointer to a dead listener.
        rig.stations->setListener(nullptr);
        rig.messages->setListener(nullptr);
        std::filesystem::remove_all(dir);
    }
    state.counters["bytes_per_frame"] = bytesPerFrame;
    state.counters["write_ms_per_2000_frames"] = writeMs;
}
BENCHMARK(BM_BytesPerStoredFrame)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace velmora
