// The history's bound and its upkeep: the file's size through a flood of oversized frames under a
// small cap, SQLite's quick check of a 100 MB file (run at every start), and how long a prune
// or the one-time vacuum of an older file takes to stop once the program ends.
// Run: history_retention_bench [--benchmark_filter=...]
#include "core/history/history_database.h"
#include "core/history/history_recorder.h"
#include "core/history/history_schema.h"
#include "core/history/history_sql.h"
#include "history_bench_files.h"
#include "support/monitor_texts.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

void orThrow(const HistoryResult& result) {
    if (!result.ok()) {
        throw std::runtime_error(result.error);
    }
}

double megabytes(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return error ? 0.0 : static_cast<double>(size) / (1024.0 * 1024.0);
}

// A file as a version before auto-vacuum made it.
void makeOlderFile(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    sqlite3_open(file.c_str(), &raw);
    for (int step = 1; step <= 2; ++step) {
        history_detail::execute(raw, history_detail::schemaStep(step));
    }
    history_detail::execute(raw, "PRAGMA user_version=2");
    sqlite3_close(raw);
}

// About `megabytes` of traffic, 500 bytes a frame, written 20,000 frames at a time.
void fillTraffic(HistoryDatabase& db, int megabytes) {
    const long long frames = megabytes * 2000LL;
    for (long long first = 0; first < frames; first += 20000) {
        HistoryBatch batch;
        for (long long i = first; i < first + 20000; ++i) {
            batch.traffic.push_back({i, TrafficDirection::Received, 0, std::string(500, 'x')});
        }
        orThrow(db.write(batch));
    }
}

// 15 s of 7.5 KiB frames at 4100 a second, each second one write and the cap's check, as the
// program does: the largest the file and its log grew.
void BM_FloodUnderACap(benchmark::State& state) {
    const long long cap = state.range(0) * 1024 * 1024;
    const std::string monitor =
        testing::monitorFrameOfTnc2("AB1CD-9>APRS,WIDE2-1:>" + std::string(7680, 'x')).data;
    double largestFile = 0;
    double largestLog = 0;
    for (auto _ : state) {
        const auto dir = historyBenchDir("retention-flood");
        const auto file = dir / kHistoryFileName;
        auto db = openHistoryOrThrow(file);
        for (int second = 0; second < 15; ++second) {
            HistoryBatch batch;
            for (int i = 0; i < 4100; ++i) {
                batch.traffic.push_back(
                    {second, TrafficDirection::Received, 0, keptTrafficText(monitor)});
            }
            orThrow(db->write(batch));
            orThrow(db->keepWithin(cap));
            largestFile = std::max(largestFile, megabytes(file));
            largestLog = std::max(largestLog, megabytes(file.string() + "-wal"));
        }
        db.reset();
        std::filesystem::remove_all(dir);
    }
    state.counters["cap_MB"] = static_cast<double>(state.range(0));
    state.counters["largest_file_MB"] = largestFile;
    state.counters["largest_wal_MB"] = largestLog;
}
BENCHMARK(BM_FloodUnderACap)->Arg(8)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_QuickCheck(benchmark::State& state) {
    const auto dir = historyBenchDir("retention-check");
    const auto file = dir / kHistoryFileName;
    fillTraffic(*openHistoryOrThrow(file), static_cast<int>(state.range(0)));
    auto db = openHistoryOrThrow(file);
    for (auto _ : state) {
        orThrow(db->check());
    }
    state.counters["file_MB"] = megabytes(file);
    db.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_QuickCheck)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

// A prune of 100 MB down to nothing (0), or the vacuum that turns an older 100 MB file's
// auto-vacuum on (1), asked to stop a quarter second in: the time from the request to its end.
void BM_StopDuringLongWork(benchmark::State& state) {
    const bool olderFile = state.range(0) == 1;
    double stopMs = 0;
    double leftMB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = historyBenchDir("stop");
        const auto file = dir / kHistoryFileName;
        if (olderFile) {
            makeOlderFile(file);
        }
        auto db = openHistoryOrThrow(file);
        fillTraffic(*db, 100);
        state.ResumeTiming();
        HistoryResult result;
        std::thread work([&] { result = db->prune(1'000'000, {30, olderFile ? 1LL << 40 : 0}); });
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const auto asked = Clock::now();
        db->requestStop();
        work.join();
        stopMs = std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
        orThrow(result);
        leftMB = static_cast<double>(db->usedBytes()) / (1024.0 * 1024.0);
        db.reset();
        std::filesystem::remove_all(dir);
    }
    state.counters["stop_ms"] = stopMs;
    state.counters["used_MB_left"] = leftMB;
}
BENCHMARK(BM_StopDuringLongWork)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace velmora
