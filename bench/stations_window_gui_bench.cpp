// The Stations window with every station slot taken: the event-loop lag while 1000 frames a second
// arrive (window closed and open), sorting the 1001 rows by distance (alone and with the table
// painted again), and one batch update in which every row changed.
// Run: stations_window_gui_bench [--benchmark_filter=...]
#include "bench_fakes.h"
#include "core/app/clock.h"
#include "core/link/agw_frame.h"
#include "gui/app/main_window.h"
#include "gui/app/station_session.h"
#include "gui/app/window_groups.h"
#include "gui/link/engine_link.h"
#include "gui/lists/stations_window.h"
#include "lag_stats.h"
#include "support/monitor_texts.h"

#include <QApplication>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr int kCallsigns = 1200; // more than the table holds: newcomers keep taking slots
constexpr int kFramesPerSecond = 1000;
constexpr int kFeedMilliseconds = 10;
constexpr qint64 kMeasureMilliseconds = 10000;

std::string callsignOf(int i) {
    return "BM" + std::to_string(1000 + i) + (i % 3 == 0 ? "-9" : "");
}

// A position report of station `i`, moving: `step` shifts it a little each time it is heard.
AgwFrame positionFrame(int i, int step) {
    char info[96];
    std::snprintf(info, sizeof info, "!%02d%02d.%02dN/%03d%02d.%02dW>%03d/%03dMoving %d",
                  30 + i % 30, i % 60, step % 100, 70 + i % 50, (i * 7) % 60, (step * 3) % 100,
                  (i * 13) % 360, i % 80, i);
    const char* paths[] = {"WIDE1-1,WIDE2-1", "", "N0DIG-3*,WIDE2-1"};
    return testing::monitorFrame(callsignOf(i), paths[i % 3], info);
}

// The main window (own position set, no engine listening), its table full of 1001 stations.
class FullStation {
public:
    explicit FullStation(const std::filesystem::path& home) : home_(preparedHome(home)) {
        window_.resize(1600, 1000);
        window_.show();
        window_.MDIForm_Load();
        for (int i = 0; i < 1001; ++i) {
            emit window_.session().link().frameReceived(positionFrame(i, 0));
        }
    }
    ~FullStation() { std::filesystem::remove_all(home_); }
    MDIForm1& window() { return window_; }

private:
    static std::filesystem::path preparedHome(const std::filesystem::path& home) {
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        std::ofstream(home / "velmora.ini")
            << "CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=1\r\nMY_LAT=42.36\r\nMY_LON=-71.06\r\n";
        return home;
    }

    std::filesystem::path home_;
    QuietPrompt prompt_;
    SystemClock clock_;
    MDIForm1 window_{home_, "/tmp", prompt_, clock_};
};

// Frames of all kCallsigns stations in turn, kFramesPerSecond of them, paced by a timer, for
// kMeasureMilliseconds while the event loop's lag is measured.
void BM_LagWhileFramesArrive(benchmark::State& state) {
    const bool windowOpen = state.range(0) != 0;
    for (auto _ : state) {
        FullStation station(std::filesystem::temp_directory_path() / "velmora-stations-bench");
        QPointer<StationsWindow> stations;
        if (windowOpen) {
            station.window().findChild<QAction*>(QStringLiteral("menuStations"))->trigger();
            stations = station.window().groups().stationsWindows().window();
        }
        std::size_t received = 0;
        QTimer feed;
        feed.setTimerType(Qt::PreciseTimer);
        QObject::connect(&feed, &QTimer::timeout, [&] {
            for (int n = 0; n < kFramesPerSecond * kFeedMilliseconds / 1000; ++n, ++received) {
                const int i = static_cast<int>(received % kCallsigns);
                emit station.window().session().link().frameReceived(
                    positionFrame(i, static_cast<int>(received / kCallsigns) + 1));
            }
        });
        feed.start(kFeedMilliseconds);
        int rows = 0; // read before the end, which closes the windows
        const LagRun run = measureEventLoopLag(received, [&](qint64 elapsed) {
            rows = stations ? stations->view()->model()->rowCount() : 0;
            return elapsed >= kMeasureMilliseconds;
        });
        feed.stop();
        state.counters["frames_per_s"] = static_cast<double>(received) / run.seconds;
        countLags(state, run);
        state.counters["rows"] = rows;
    }
}
BENCHMARK(BM_LagWhileFramesArrive)
    ->ArgName("window_open")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A full table measured from an own position, shown in a window of 1300 x 600 pixels.
class SortedWindow {
public:
    SortedWindow() {
        settings_.myLat = "42.36";
        settings_.myLon = "-71.06";
        for (int i = 0; i < 1001; ++i) {
            const std::size_t slot = table_.takeSlot("");
            StationRecord& record = table_.slot(slot);
            record.callsign = callsignOf(i);
            char lat[16];
            char lon[16];
            std::snprintf(lat, sizeof lat, "%02d%02d.%02dN", 30 + i % 30, (i * 37) % 60, i % 100);
            std::snprintf(lon, sizeof lon, "%03d%02d.%02dW", 70 + i % 50, (i * 53) % 60, i % 100);
            record.Lat = lat;
            record.Lon = lon;
            record.path = "Heard Direct";
            table_.addStation(record.callsign, slot);
            table_.setHeardAt(slot, now() - i);
        }
        window_.resize(1300, 600);
        window_.show();
        window_.refresh();
    }
    long long now() const { return secondsSinceEpoch(clock_.now()); }
    StationTable& table() { return table_; }
    StationsWindow& window() { return window_; }

private:
    StationTable table_;
    Settings settings_;
    SystemClock clock_;
    StationsWindow window_{{table_, settings_, clock_, [](const std::string&) {},
                            [](const std::string&) {}, [](DistanceUnits) {},
                            [](const std::string&) {}}};
};

// Each iteration sorts the other way, so that every one sorts; with the argument 1 the table is
// painted again too, as the user sees it.
void BM_SortByDistance1001Rows(benchmark::State& state) {
    const bool repaint = state.range(0) != 0;
    SortedWindow sorted;
    QTableView* view = sorted.window().view();
    bool up = true;
    for (auto _ : state) {
        view->sortByColumn(static_cast<int>(StationColumn::Distance),
                           up ? Qt::AscendingOrder : Qt::DescendingOrder);
        if (repaint) {
            benchmark::DoNotOptimize(view->viewport()->grab());
        }
        up = !up;
    }
    state.counters["rows"] = view->model()->rowCount();
}
BENCHMARK(BM_SortByDistance1001Rows)
    ->ArgName("repaint")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The worst batch: every station heard again since the last refresh, sorted by last heard.
void BM_RefreshWithEveryRowChanged(benchmark::State& state) {
    SortedWindow sorted;
    long long round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (std::uint16_t slot = 0; slot < sorted.table().stationCount(); ++slot) {
            sorted.table().markHeard(slot);
            sorted.table().setHeardAt(slot, sorted.now() + round + (slot * 7) % 1001);
        }
        state.ResumeTiming();
        sorted.window().refresh();
    }
}
BENCHMARK(BM_RefreshWithEveryRowChanged)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
