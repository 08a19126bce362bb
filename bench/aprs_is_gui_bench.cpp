// The internet source under a feed of APRS-IS lines: a loopback server logs the program in and
// writes real packets at a steady pace, while a 50 ms timer on the main thread measures how late
// it fires (the event-loop lag). Two cases: 2000 lines a second, several times the full feed's
// peak, with no map open; and the live path a user runs, 500 lines a second with the four map
// windows open on the bundled maps. Reports the packets recorded, how many were lost, the lag's
// median, 95th percentile and worst, and the program's CPU per packet (the whole process but the
// feeding server, and its main thread alone).
// Run: aprs_is_gui_bench
#include "bench_fakes.h"
#include "core/station/station_context.h"
#include "gui/app/main_window.h"
#include "gui/app/station_session.h"
#include "gui/app/window_groups.h"
#include "gui/link/aprs_is_link.h"
#include "gui/maps/map_picture.h"
#include "gui/maps/map_window.h"
#include "gui/maps/map_windows.h"
#include "lag_stats.h"
#include "loopback_server.h"
#include "support/real_packets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace velmora {
namespace {

constexpr int kBatchesPerSecond = 100;

double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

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

// Once the program has logged in: answers verified and writes the lines at `perSecond`; adds the
// CPU time the writing took to `serverCpu`.
void serveFeed(int client, const std::vector<std::string>& lines, int perSecond,
               std::atomic<double>& serverCpu) {
    struct CpuOfThisThread {
        std::atomic<double>& sum;
        ~CpuOfThisThread() { sum = sum + cpuSeconds(RUSAGE_THREAD); }
    } counted{serverCpu};
    if (!LoopbackServer::sendAll(client, "# logresp NOCALL-9 verified, server BENCH\r\n")) {
        return;
    }
    const std::size_t perBatch = static_cast<std::size_t>(perSecond / kBatchesPerSecond);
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

struct FeedCase {
    int perSecond;
    int seconds;
    bool fourMaps;
};

// The configuration of a station on the loopback server, with the map windows on the bundled maps
// when `fourMaps` is set.
void writeConfiguration(const std::filesystem::path& home, int port, bool fourMaps) {
    std::ofstream config(home / "velmora.ini");
    config << "CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=1\r\nAPRS_IS=ON\r\nAPRS_IS_SERVER=127.0.0.1:"
           << port << "\r\n";
    if (fourMaps) {
        const std::string maps = VELMORA_MAPS_DIR;
        config << "MAPS_DIR=" << maps << "\r\nLAST_WAYPOINT_MAP=" << maps << "/world.jpg\r\n"
               << "LAST_MONITOR1_MAP=" << maps << "/north-america.jpg\r\n"
               << "LAST_MONITOR2_MAP=" << maps << "/europe.jpg\r\n"
               << "LAST_MONITOR3_MAP=" << maps << "/british-isles.jpg\r\n";
    }
}

// The map windows showing a picture, each painted once, so that the first paint's decoding of its
// picture stays out of what the feed is measured by.
double paintMapsWithPicture(const MapWindows& windows) {
    int shown = 0;
    for (const std::string_view id :
         {kWayPointWindow, kMonitor1Window, kMonitor2Window, kMonitor3Window}) {
        MapWindow* map = windows.window(id);
        if (map != nullptr && map->picture()->hasPicture()) {
            map->repaint();
            ++shown;
        }
    }
    QApplication::processEvents();
    return shown;
}

void runFeed(benchmark::State& state, const FeedCase& feed) {
    const auto count = static_cast<std::size_t>(feed.perSecond * feed.seconds);
    const auto home = std::filesystem::temp_directory_path() / "velmora-aprs-is-bench";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const std::vector<std::string> lines = feedLines(count);
    std::atomic<double> serverCpu = 0;
    LoopbackServer server([&](int client) { serveFeed(client, lines, feed.perSecond, serverCpu); });
    writeConfiguration(home, server.port(), feed.fourMaps);
    QuietPrompt prompt;
    SystemClock clock;
    MDIForm1 window(home, "/tmp", prompt, clock);
    window.resize(1600, 1000);
    window.show();
    std::size_t received = 0;
    QObject::connect(&window.session().internetLink(), &AprsIsLink::frameReceived,
                     [&received](const AgwFrame&) { ++received; });
    window.MDIForm_Load();
    if (feed.fourMaps) {
        window.groups().mapWindows().openRememberedMonitors();
    }
    // Counted before the run: quitting the event loop at its end closes the windows.
    state.counters["maps_open"] = paintMapsWithPicture(window.groups().mapWindows());
    const double processCpuBefore = cpuSeconds(RUSAGE_SELF);
    const double mainCpuBefore = cpuSeconds(RUSAGE_THREAD);

    const LagRun run = measureEventLoopLag(received, [&](qint64 elapsed) {
        return received >= count || (server.done() && elapsed > 60000);
    });
    const double processCpu = cpuSeconds(RUSAGE_SELF) - processCpuBefore;
    const double mainCpu = cpuSeconds(RUSAGE_THREAD) - mainCpuBefore;
    window.session().internetLink().closeLink();

    const double packets = static_cast<double>(std::max<std::size_t>(received, 1));
    state.counters["lines"] = static_cast<double>(received);
    state.counters["lost"] = static_cast<double>(count - std::min(count, received));
    state.counters["lines_per_s"] = static_cast<double>(received) / run.seconds;
    state.counters["stations"] = window.session().station().stations().getBeaconCount();
    state.counters["cpu_us_per_packet"] = (processCpu - serverCpu) * 1e6 / packets;
    state.counters["main_cpu_us_per_packet"] = mainCpu * 1e6 / packets;
    countLags(state, run);
    std::filesystem::remove_all(home);
}

// Ten seconds of 2000 lines a second, no map open.
void BM_AprsIsFeed(benchmark::State& state) {
    for (auto _ : state) {
        runFeed(state, {2000, 10, false});
    }
}
BENCHMARK(BM_AprsIsFeed)->Iterations(1)->Unit(benchmark::kMillisecond);

// Twenty seconds of 500 lines a second with the four map windows open.
void BM_AprsIsFeedWithFourMaps(benchmark::State& state) {
    for (auto _ : state) {
        runFeed(state, {500, 20, true});
    }
}
BENCHMARK(BM_AprsIsFeedWithFourMaps)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
