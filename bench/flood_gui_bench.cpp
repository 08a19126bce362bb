// Responsiveness under a flood: a loopback engine writes real packets as fast as the program
// takes them, while a 50 ms timer on the main thread measures how late it fires (the event-loop
// lag). Reports the frames per second the program sustains, whether every frame arrived, and
// the lag's median, 95th percentile and worst. Run: flood_gui_bench [--benchmark_filter=...]
#include "bench_fakes.h"
#include "core/link/agw_frame.h"
#include "gui/app/main_window.h"
#include "gui/app/station_session.h"
#include "gui/link/engine_link.h"
#include "lag_stats.h"
#include "loopback_server.h"
#include "support/engine_frames.h"
#include "support/monitor_texts.h"
#include "support/real_packets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace velmora {
namespace {

class TickingClock : public Clock {
public:
    mutable int readings = 0;
    LocalDateTime now() const override {
        LocalDateTime t{2026, 12, 12, 14, 3, 0};
        t.second = readings++ % 60;
        return t;
    }
};

// The engine's bytes for every packet of the corpus, once each.
std::string corpusStream(std::size_t& frames) {
    std::string stream;
    frames = 0;
    for (const testing::RealPacket& packet : testing::readRealPackets()) {
        const AgwFrame frame = testing::monitorFrameOfTnc2(packet.tnc2);
        stream += testing::engineFrameBytes(frame, static_cast<std::uint32_t>(frame.data.size()));
        ++frames;
    }
    return stream;
}

// The engine's answer to the version request, without which the link gives up on it.
std::string versionAnswer() {
    AgwFrame version;
    version.kind = 'R';
    version.data = testing::littleEndian32(1) + testing::littleEndian32(6);
    return testing::engineFrameBytes(version);
}

// Once the program has sent its requests: answers the version request and writes `stream`
// `rounds` times as fast as the program reads.
void serveFlood(int client, const std::string& stream, int rounds) {
    if (!LoopbackServer::sendAll(client, versionAnswer())) {
        return;
    }
    for (int round = 0; round < rounds; ++round) {
        if (!LoopbackServer::sendAll(client, stream)) {
            return;
        }
    }
}

void BM_FloodOfRealPackets(benchmark::State& state) {
    const int rounds = static_cast<int>(state.range(0));
    std::size_t perRound = 0;
    const std::string stream = corpusStream(perRound);
    const std::size_t expected = perRound * static_cast<std::size_t>(rounds);
    for (auto _ : state) {
        const auto home = std::filesystem::temp_directory_path() / "velmora-flood-bench";
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        LoopbackServer engine(
            [&stream, rounds](int client) { serveFlood(client, stream, rounds); });
        std::ofstream(home / "velmora.ini")
            << "CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=" << engine.port() << "\r\n";
        QuietPrompt prompt;
        TickingClock clock;
        MDIForm1 window(home, "/tmp", prompt, clock);
        window.show();
        std::size_t received = 0;
        QObject::connect(&window.session().link(), &EngineLink::frameReceived,
                         [&received](const AgwFrame& frame) { received += frame.kind == 'U'; });
        window.MDIForm_Load();

        const LagRun run = measureEventLoopLag(received, [&](qint64 elapsed) {
            return received >= expected || (engine.done() && elapsed > 120000);
        });
        const double seconds = run.seconds;
        window.session().link().closeLink();

        state.counters["frames"] = static_cast<double>(received);
        state.counters["lost"] = static_cast<double>(expected - std::min(expected, received));
        state.counters["frames_per_s"] = static_cast<double>(received) / seconds;
        countLags(state, run);
        std::filesystem::remove_all(home);
    }
}
BENCHMARK(BM_FloodOfRealPackets)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
