// The path a user hits on a busy map: a monitor window shown on the bundled North America map with
// 1001 stations clustered in view, each moving with a track of 100 places, its labels gathered
// over several plotting passes. Each step is timed until the window is painted again, as the
// event loop would see it: the 5-second plotting pass, and a Ctrl+- or Ctrl++ zoom step.
// "worst_ms" is the longest single step, the figure the event loop's latency follows;
// "worst_cpu_ms" the same in the main thread's CPU time.
#include "core/app/clock.h"
#include "core/geo/map_info.h"
#include "core/geo/map_transform.h"
#include "core/geo/station_plotting.h"
#include "gui/maps/map_picture.h"
#include "gui/maps/monitor_window.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace velmora {
namespace {

const QString kNorthAmerica = QStringLiteral(VELMORA_MAPS_DIR "/north-america.jpg");

// The middle of the cluster, and how far it reaches each way, in degrees.
constexpr double kCentreLatitude = 40;
constexpr double kCentreLongitude = -88;
constexpr double kReachLatitude = 5;
constexpr double kReachLongitude = 8;

std::string aprsLatitude(double degrees) {
    char text[16];
    const double minutes = std::round(std::abs(degrees) * 6000) / 100;
    std::snprintf(text, sizeof text, "%02d%05.2f%c", static_cast<int>(minutes / 60),
                  std::fmod(minutes, 60.0), degrees < 0 ? 'S' : 'N');
    return text;
}

std::string aprsLongitude(double degrees) {
    char text[16];
    const double minutes = std::round(std::abs(degrees) * 6000) / 100;
    std::snprintf(text, sizeof text, "%03d%05.2f%c", static_cast<int>(minutes / 60),
                  std::fmod(minutes, 60.0), degrees < 0 ? 'W' : 'E');
    return text;
}

// 1001 stations round one point of the map, denser towards it, each a callsign of 5 to 9
// characters with a symbol and a track of 100 places; move() takes each a step further on.
class ClusteredTable : public BeaconSource {
public:
    ClusteredTable() {
        std::mt19937 random(1001);
        std::normal_distribution<double> spread(0, 0.4);
        std::uniform_real_distribution<double> heading(0, 2 * 3.141592653589793);
        const long long now = secondsSinceEpoch(SystemClock().now());
        for (int i = 0; i < 1001; ++i) {
            Mover mover;
            mover.latitude =
                kCentreLatitude + std::clamp(spread(random), -1.0, 1.0) * kReachLatitude;
            mover.longitude =
                kCentreLongitude + std::clamp(spread(random), -1.0, 1.0) * kReachLongitude;
            const double way = heading(random);
            mover.stepLatitude = 0.004 * std::cos(way);
            mover.stepLongitude = 0.005 * std::sin(way);
            for (int step = 0; step < 100; ++step) {
                mover.track.push_back({mover.latitude, mover.longitude, now - 3600 + 36 * step});
                mover.latitude += mover.stepLatitude;
                mover.longitude += mover.stepLongitude;
            }
            char callsign[16];
            std::snprintf(callsign, sizeof callsign, "K%dX%d%.*s", i % 10, 100 + i, i % 3, "AA");
            MapStation station{callsign, "", "", "",
                               i % 3 == 0 ? "Heard Direct" : "WIDE2-1,qAR,TCPIP"};
            station.facts.symbol = kSymbols[static_cast<std::size_t>(i) % std::size(kSymbols)];
            stations_.push_back(std::move(station));
            movers_.push_back(std::move(mover));
            place(movers_.size() - 1);
        }
    }

    // Every station one step on: its label moves and its track grows by one place.
    void move() {
        const long long now = secondsSinceEpoch(SystemClock().now());
        for (std::size_t i = 0; i < movers_.size(); ++i) {
            Mover& mover = movers_[i];
            mover.latitude += mover.stepLatitude;
            mover.longitude += mover.stepLongitude;
            mover.track.erase(mover.track.begin());
            mover.track.push_back({mover.latitude, mover.longitude, now});
            place(i);
        }
    }

    std::uint16_t getBeaconCount() const override {
        return static_cast<std::uint16_t>(stations_.size());
    }
    MapStation mapStation(std::uint16_t index) const override { return stations_[index]; }
    std::span<const TrackPoint> track(std::uint16_t index) const override {
        return movers_[index].track;
    }

private:
    static constexpr const char* kSymbols[] = {"/>", "/-", "/#", "/_", "I&", "/k", "/v", "S#"};

    struct Mover {
        double latitude = 0;
        double longitude = 0;
        double stepLatitude = 0;
        double stepLongitude = 0;
        std::vector<TrackPoint> track;
    };

    void place(std::size_t index) {
        stations_[index].Lat = aprsLatitude(movers_[index].latitude);
        stations_[index].Lon = aprsLongitude(movers_[index].longitude);
    }

    std::vector<MapStation> stations_;
    std::vector<Mover> movers_;
};

// Monitor1 shown with a 1600 x 1000 map view on the North America map, centred on the cluster
// at `zoom`, after six passes in which every station moved.
class BusyMonitor {
public:
    explicit BusyMonitor(double zoom) : window_(scale_, table_) {
        window_.resize(1600 + 14, 1000 + 55);
        window_.show();
        window_.loadPicture(kNorthAmerica);
        window_.setCalibrationTexts(*readMapCalibration(kNorthAmerica.toStdString()));
        for (int pass = 0; pass < 6; ++pass) {
            table_.move();
            window_.plotStations();
        }
        window_.centreOn(centre(), zoom);
        settle();
    }

    MonitorWindow& window() { return window_; }
    ClusteredTable& table() { return table_; }
    MapPoint centre() const { return mapPointOf(kCentreLatitude, kCentreLongitude, scale_); }

    // Runs what the step left for the event loop: the repaint of the window.
    static void settle() {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }

private:
    ClusteredTable table_;
    MapScale scale_;
    Form8 window_;
};

double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Times each step of `state` with `step`, and reports the longest, in the time of the clock
// and in the main thread's CPU time (steadier on a busy machine).
template <typename Step> void timeSteps(benchmark::State& state, Step&& step) {
    double worst = 0;
    double worstCpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = threadCpuMilliseconds();
        step();
        BusyMonitor::settle();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        worst = std::max(worst, took.count());
        worstCpu = std::max(worstCpu, threadCpuMilliseconds() - startCpu);
    }
    state.counters["worst_ms"] = worst;
    state.counters["worst_cpu_ms"] = worstCpu;
}

// The 5-second pass with every station one step on, and the repaint it asks for.
void BM_BusyPlottingPass(benchmark::State& state) {
    BusyMonitor monitor(static_cast<double>(state.range(0)) / 100);
    timeSteps(state, [&] {
        monitor.table().move();
        monitor.window().plotStations();
    });
    state.counters["labels"] =
        static_cast<double>(monitor.window().picture()->shownLabelBoxes().size());
}
BENCHMARK(BM_BusyPlottingPass)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

// The 5-second pass when nothing moved.
void BM_BusyPlottingPassNothingNew(benchmark::State& state) {
    BusyMonitor monitor(1);
    timeSteps(state, [&] { monitor.window().plotStations(); });
}
BENCHMARK(BM_BusyPlottingPassNothingNew)->Unit(benchmark::kMillisecond);

// Ctrl+- and Ctrl++ in turn about the middle of the view, from 1:1 down to 1:8 and back up,
// each step with the repaint it asks for.
void BM_BusyZoomStep(benchmark::State& state) {
    BusyMonitor monitor(1);
    int level = 0;
    bool out = true;
    timeSteps(state, [&] {
        if (out) {
            monitor.window().zoomOut();
        } else {
            monitor.window().zoomIn();
        }
        level += out ? 1 : -1;
        if (level == 6 || level == 0) {
            out = !out;
        }
    });
    state.counters["zoom"] = monitor.window().zoom();
}
BENCHMARK(BM_BusyZoomStep)->Unit(benchmark::kMillisecond);

// Ctrl++ and Ctrl+- in turn above 1:1, up to 4:1 and back down.
void BM_BusyZoomStepIn(benchmark::State& state) {
    BusyMonitor monitor(1);
    int level = 0;
    bool in = true;
    timeSteps(state, [&] {
        if (in) {
            monitor.window().zoomIn();
        } else {
            monitor.window().zoomOut();
        }
        level += in ? 1 : -1;
        if (level == 4 || level == 0) {
            in = !in;
        }
    });
}
BENCHMARK(BM_BusyZoomStepIn)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
