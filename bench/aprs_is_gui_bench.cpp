// The internet source under a feed of 2000 APRS-IS lines a second, several times the full feed's
// peak: a loopback server logs the program in and writes real packets at that pace, while a
// 50 ms timer on the main thread measures how late it fires (the event-loop lag). Reports the
// packets recorded, how many were lost, and the lag's median, 95th percentile and worst.
// Run: aprs_is_gui_bench
#include "bench_fakes.h"
#include "core/station/station_context.h"
#include "gui/app/main_window.h"
#include "gui/app/station_session.h"
#include "gui/link/aprs_is_link.h"
#include "lag_stats.h"
#include "loopback_server.h"
#include "support/real_packets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace velmora {
namespace {

constexpr int kLinesPerSecond = 2000;
constexpr int kBatchesPerSecond = 100;

// The corpus's packets as APRS-IS lines, each made the packet of a station of its own so that
// every one is a new entry of the station table until it is full.
std::vector<std::string> feedLines(std::size_t count) {
    std::vector<std::string> packets;
    for (const testing::RealPacket& packet : testing::readRealPackets()) {
        const std::size_t arrow = packet.tnc2.find('>');
        if (arrow != std::string::npos && packet.tnc2.find_first_of("\r\n") == std::string::npos) {
            packets.push_back(packet.tnc2.substr(arrow));
        }
    }
    std::vector<std::string> lines(count);
    for (std::size_t i = 0; i < count; ++i) {
        char source[24];
        std::snprintf(source, sizeof source, "S%zu", i);
        std::string& line = lines[i];
        line = source;
        line += packets[i % packets.size()];
        line += "\r\n";
    }
    return lines;
}

// Once the program has logged in: answers verified and writes the lines at kLinesPerSecond.
void serveFeed(int client, const std::vector<std::string>& lines) {
    if (!LoopbackServer::sendAll(client, "# logresp NOCALL-9 verified, server BENCH\r\n")) {
        return;
    }
    const std::size_t perBatch = kLinesPerSecond / kBatchesPerSecond;
    auto next = std::chrono::steady_clock::now();
    for (std::size_t at = 0; at < lines.size(); at += perBatch) {
        std::string batch;
        for (std::size_t i = at; i < std::min(at + perBatch, lines.size()); ++i) {
            batch += lines[i];
        }
        if (!LoopbackServer::sendAll(client, batch)) {
            return;
        }
        next += std::chrono::milliseconds(1000 / kBatchesPerSecond);
        std::this_thread::sleep_until(next);
    }
}

void BM_AprsIsFeed(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        const auto home = std::filesystem::temp_directory_path() / "velmora-aprs-is-bench";
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        const std::vector<std::string> lines = feedLines(count);
        LoopbackServer server([&lines](int client) { serveFeed(client, lines); });
        std::ofstream(home / "velmora.ini")
            << "CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=1\r\nAPRS_IS=ON\r\nAPRS_IS_SERVER=127.0.0.1:"
            << server.port() << "\r\n";
        QuietPrompt prompt;
        SystemClock clock;
        MDIForm1 window(home, "/tmp", prompt, clock);
        window.show();
        std::size_t received = 0;
        QObject::connect(&window.session().internetLink(), &AprsIsLink::frameReceived,
                         [&received](const AgwFrame&) { ++received; });
        window.MDIForm_Load();

        const LagRun run = measureEventLoopLag(received, [&](qint64 elapsed) {
            return received >= count || (server.done() && elapsed > 60000);
        });
        const double seconds = run.seconds;
        window.session().internetLink().closeLink();

        state.counters["lines"] = static_cast<double>(received);
        state.counters["lost"] = static_cast<double>(count - std::min(count, received));
        state.counters["lines_per_s"] = static_cast<double>(received) / seconds;
        state.counters["stations"] = window.session().station().stations().getBeaconCount();
        countLags(state, run.lags);
        std::filesystem::remove_all(home);
    }
}
// Ten seconds of the feed.
BENCHMARK(BM_AprsIsFeed)->Arg(10 * kLinesPerSecond)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
