// The history under load: 2000 real frames a second reach the program (as the engine link hands
// them on), with the history on and off, for a number of seconds (the argument). Reports the
// event-loop lag (target: 95th percentile under 50 ms), the process's CPU use and the part of it
// the history costs (on less off; target: under 10 % of one core), and the time the writes take
// (GUI thread, once a second). Run: history_gui_bench [--benchmark_filter=...]
#include "bench_fakes.h"
#include "gui/app/main_window.h"
#include "gui/app/station_session.h"
#include "gui/history/history_keeper.h"
#include "gui/link/engine_link.h"
#include "lag_stats.h"
#include "support/monitor_texts.h"
#include "support/real_packets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr int kFramesPerSecond = 2000;
constexpr int kPaceMilliseconds = 10;

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::vector<AgwFrame> corpusFrames() {
    std::vector<AgwFrame> frames;
    for (const testing::RealPacket& packet : testing::readRealPackets()) {
        frames.push_back(testing::monitorFrameOfTnc2(packet.tnc2));
    }
    return frames;
}

// Arguments: seconds of traffic, history on (1) or off (0).
void BM_PacedFramesWithHistory(benchmark::State& state) {
    const auto seconds = static_cast<int>(state.range(0));
    const bool keep = state.range(1) != 0;
    const std::vector<AgwFrame> frames = corpusFrames();
    for (auto _ : state) {
        const auto home = std::filesystem::temp_directory_path() / "velmora-history-gui-bench";
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        std::ofstream(home / "velmora.ini") << "CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=1\r\n"
                                            << "KEEP_HISTORY=" << (keep ? "ON" : "OFF") << "\r\n";
        QuietPrompt prompt;
        SystemClock clock;
        MDIForm1 window(home, "/tmp", prompt, clock);
        window.show();
        window.MDIForm_Load();

        std::size_t received = 0;
        const std::size_t total = static_cast<std::size_t>(seconds) * kFramesPerSecond;
        QElapsedTimer sinceStart;
        QTimer pace;
        pace.setTimerType(Qt::PreciseTimer);
        // Each tick catches up to where 2000 frames a second should be, however late it came.
        QObject::connect(&pace, &QTimer::timeout, [&] {
            if (!sinceStart.isValid()) {
                sinceStart.start();
            }
            const auto due = std::min<std::size_t>(
                total, static_cast<std::size_t>(sinceStart.elapsed()) * kFramesPerSecond / 1000);
            for (; received < due; ++received) {
                emit window.session().link().frameReceived(frames[received % frames.size()]);
            }
        });
        pace.start(kPaceMilliseconds);
        const double cpuBefore = processCpuSeconds();
        const LagRun run = measureEventLoopLag(received, [&](qint64 elapsed) {
            return received >= total || elapsed > 1000LL * (seconds + 30);
        });
        const double cpu = processCpuSeconds() - cpuBefore;
        pace.stop();

        state.counters["frames"] = static_cast<double>(received);
        state.counters["frames_per_s"] = static_cast<double>(received) / run.seconds;
        state.counters["cpu_percent_of_core"] = 100.0 * cpu / run.seconds;
        window.session().history().flush();
        double usedBytes = 0;
        window.session().history().withDatabase(
            [&](HistoryDatabase& db) { usedBytes = static_cast<double>(db.usedBytes()); });
        state.counters["db_MB"] = usedBytes / 1e6;
        countLags(state, run);
        const HistoryKeeper::WriteTimes& writes = window.session().history().writeTimes();
        state.counters["writes"] = writes.writes;
        state.counters["write_mean_ms"] =
            writes.writes > 0 ? writes.totalMilliseconds / writes.writes : 0;
        state.counters["write_max_ms"] = writes.longestMilliseconds;
        state.counters["writer_percent_of_core"] =
            100.0 * writes.totalMilliseconds / 1000.0 / run.seconds;
        window.hide();
    }
    std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                "velmora-history-gui-bench");
}
BENCHMARK(BM_PacedFramesWithHistory)
    ->Args({20, 0})
    ->Args({20, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
