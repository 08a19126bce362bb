// Speed and memory of the map windows with large maps: the 5-second plotting pass with every
// station slot taken (each with a symbol and a track of 100 places), loading a map, a pointer move,
// repainting a zoomed view, a wheel step, the hover hit-test, and four windows' resident memory.
#include "core/app/clock.h"
#include "core/geo/station_plotting.h"
#include "gui/maps/map_picture.h"
#include "gui/maps/monitor_window.h"
#include "gui/maps/waypoint_window.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

const MapInfo kWorld{"90.00.00N", "180.00.00W", "90.00.00S", "180.00.00E", "World"};

// The bundled world map at 4000 x 2000 pixels (its own size, kept should that change) and saved as
// a JPEG with its calibration.
const QString& largeMap() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("large.jpg"));
        QImage(QStringLiteral(VELMORA_MAPS_DIR "/world.jpg"))
            .scaled(4000, 2000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(file, "JPG", 85);
        std::ofstream(dir.filePath(QStringLiteral("large.inf")).toStdString())
            << kWorld.lat1 << ',' << kWorld.lon1 << "\r\n"
            << kWorld.lat2 << ',' << kWorld.lon2 << "\r\n"
            << kWorld.title << "\r\n";
        return file;
    }();
    return path;
}

// 1001 stations spread over the whole world, each with a callsign of 9 characters.
class FullTable : public BeaconSource {
public:
    FullTable() {
        for (int i = 0; i < 1001; ++i) {
            const int lat = (i * 37) % 170;
            const int lon = (i * 53) % 350;
            char latText[16];
            char lonText[16];
            std::snprintf(latText, sizeof latText, "%02d%02d.%02dN", lat % 85, i % 60, i % 100);
            std::snprintf(lonText, sizeof lonText, "%03d%02d.%02d%c", lon % 175, i % 60, i % 100,
                          i % 2 != 0 ? 'W' : 'E');
            stations_.push_back({"CALL" + std::to_string(10000 + i).substr(1), latText, lonText, "",
                                 i % 3 == 0 ? "Heard Direct" : "WIDE2-1"});
            stations_.back().facts.symbol =
                kSymbols[static_cast<std::size_t>(i) % std::size(kSymbols)];
            tracks_.push_back(wanderingTrack(
                lat % 85 + (i % 60) / 60.0, (i % 2 != 0 ? -1 : 1) * (lon % 175 + (i % 60) / 60.0)));
        }
    }
    std::span<const TrackPoint> track(std::uint16_t index) const override { return tracks_[index]; }
    std::uint16_t getBeaconCount() const override {
        return static_cast<std::uint16_t>(stations_.size());
    }
    MapStation mapStation(std::uint16_t index) const override { return stations_[index]; }

private:
    static constexpr const char* kSymbols[] = {"/>", "/-", "/#", "/_", "I&", "/k", "/v", "S#"};

    // 100 places heard within the last hour, wandering off from (latitude, longitude).
    static std::vector<TrackPoint> wanderingTrack(double latitude, double longitude) {
        const long long now = secondsSinceEpoch(SystemClock().now());
        std::vector<TrackPoint> track;
        for (int step = 0; step < 100; ++step) {
            track.push_back(
                {latitude + 0.02 * step, longitude + 0.03 * (step % 7), now - 3600 + step});
        }
        return track;
    }

    std::vector<StationCopyEntry> stations_;
    std::vector<std::vector<TrackPoint>> tracks_;
};

// The pass and the repaint of a 1600 x 1000 view that shows its labels.
void BM_PlottingPassWith1001Stations(benchmark::State& state) {
    FullTable table;
    MapScale scale;
    Form8 window(scale, table);
    window.loadPicture(largeMap());
    window.setCalibrationTexts(kWorld);
    QImage view(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        window.plotStations();
        QPainter painter(&view);
        window.picture()->render(&painter, QPoint(), QRegion(1200, 500, 1600, 1000));
    }
    state.counters["labels"] = static_cast<double>(window.picture()->drawings().labels().size());
}
BENCHMARK(BM_PlottingPassWith1001Stations)->Unit(benchmark::kMillisecond);

// A monitor window whose map view is 1600 x 1000 pixels, showing the large map with 1001 stations
// plotted and laid out at `zoom`, centred.
class ZoomedMonitor {
public:
    explicit ZoomedMonitor(double zoom) : window_(scale_, table_) {
        window_.resize(1600 + 14, 1000 + 55);
        window_.show();
        window_.loadPicture(largeMap());
        window_.setCalibrationTexts(kWorld);
        window_.plotStations();
        window_.centreOn({30000, 15000}, zoom);
    }
    MonitorWindow& window() { return window_; }
    // The part of the picture in view, in the picture's pixels.
    QRect visible() const {
        return QRect(-window_.picture()->pos(), QSize(1600, 1000)) & window_.picture()->rect();
    }
    void repaint(QImage& view) {
        QPainter painter(&view);
        const QRect area = visible();
        window_.picture()->render(&painter, QPoint(), QRegion(area));
    }

private:
    FullTable table_;
    MapScale scale_;
    Form8 window_;
};

// A full repaint of the view: picture, markers, labels and leader lines.
void BM_RepaintZoomedView(benchmark::State& state) {
    ZoomedMonitor monitor(static_cast<double>(state.range(0)) / 100);
    QImage view(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        monitor.repaint(view);
    }
    state.counters["zoom"] = monitor.window().zoom();
    state.counters["shown"] =
        static_cast<double>(monitor.window().picture()->shownLabelBoxes().size());
}
BENCHMARK(BM_RepaintZoomedView)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond);

// One wheel step in or out about a point: the zoomed picture, the labels laid out anew, and the
// repaint of the view.
void BM_WheelStep(benchmark::State& state) {
    ZoomedMonitor monitor(static_cast<double>(state.range(0)) / 100);
    QImage view(1600, 1000, QImage::Format_RGB32);
    const double start = monitor.window().zoom();
    bool in = true;
    for (auto _ : state) {
        monitor.window().zoomAbout(in ? zoomedIn(start) : start, {700, 400});
        monitor.repaint(view);
        in = !in;
    }
}
BENCHMARK(BM_WheelStep)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// The station under the pointer, as a tool tip or a click looks for it.
void BM_HoverHitTest(benchmark::State& state) {
    ZoomedMonitor monitor(0.5);
    const QRect area = monitor.visible();
    int step = 0;
    for (auto _ : state) {
        step = (step + 7919) % (area.width() * area.height());
        const QPointF at(area.left() + step % area.width(), area.top() + step / area.width());
        benchmark::DoNotOptimize(monitor.window().picture()->stationAt(at));
    }
}
BENCHMARK(BM_HoverHitTest)->Unit(benchmark::kMicrosecond);

void BM_LoadLargeMapIntoWindow(benchmark::State& state) {
    FullTable table;
    MapScale scale;
    Form8 window(scale, table);
    const QString map = largeMap();
    for (auto _ : state) {
        window.loadPicture(map);
        window.setCalibrationTexts(*readMapCalibration(map.toStdString()));
        window.setScrollRanges();
    }
}
BENCHMARK(BM_LoadLargeMapIntoWindow)->Unit(benchmark::kMillisecond);

void BM_PointerMoveReadout(benchmark::State& state) {
    MapScale scale;
    Form2 window(scale);
    window.loadPicture(largeMap());
    window.setCalibrationTexts(kWorld);
    int x = 0;
    for (auto _ : state) {
        x = (x + 7) % 4000;
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 1000), QPointF(x, 1000), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window.picture(), &move);
    }
}
BENCHMARK(BM_PointerMoveReadout)->Unit(benchmark::kMicrosecond);

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// The WayPoint window and the three monitor windows, each on its own scale.
std::vector<std::unique_ptr<MapWindow>> fourMapWindows(std::vector<MapScale>& scales,
                                                       const BeaconSource& stations) {
    std::vector<std::unique_ptr<MapWindow>> windows;
    windows.push_back(std::make_unique<Form2>(scales[0]));
    windows.push_back(std::make_unique<Form8>(scales[1], stations));
    windows.push_back(std::make_unique<Form9>(scales[2], stations));
    windows.push_back(std::make_unique<Form10>(scales[3], stations));
    return windows;
}

// Resident memory of the whole program with four windows showing a 4000 x 2000 map fitted.
void BM_FourWindowsResidentMemory(benchmark::State& state) {
    FullTable table;
    std::vector<MapScale> scales(4);
    for (auto _ : state) {
        std::vector<std::unique_ptr<MapWindow>> windows = fourMapWindows(scales, table);
        for (auto& window : windows) {
            window->resize(1600, 1000);
            window->show();
            window->loadPicture(largeMap());
            window->setCalibrationTexts(kWorld);
            window->zoomToFit(); // a zoomed-out copy beside the picture, as at first sight
            window->grab();
        }
        QApplication::processEvents();
        state.counters["resident_MB"] = static_cast<double>(residentKilobytes()) / 1024.0;
    }
}
BENCHMARK(BM_FourWindowsResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Resident memory of the whole program once the four map windows are open on the bundled maps,
// 1600 x 1000 each, fitted, then zoomed in one step and out two: all four on the North America
// map (0), or each on a map of its own (1). Run it alone: the resident set counts whatever
// earlier benchmarks left.
void BM_FourWindowsOnBundledMaps(benchmark::State& state) {
    FullTable table;
    std::vector<MapScale> scales(4);
    const QStringList maps =
        state.range(0) == 0
            ? QStringList(4, QStringLiteral("north-america"))
            : QStringList{QStringLiteral("world"), QStringLiteral("europe"),
                          QStringLiteral("north-america"), QStringLiteral("british-isles")};
    for (auto _ : state) {
        std::vector<std::unique_ptr<MapWindow>> windows = fourMapWindows(scales, table);
        for (std::size_t i = 0; i < windows.size(); ++i) {
            MapWindow& window = *windows[i];
            const QString map =
                QStringLiteral(VELMORA_MAPS_DIR "/%1.jpg").arg(maps[static_cast<qsizetype>(i)]);
            window.resize(1600, 1000);
            window.show();
            window.loadPicture(map);
            window.setCalibrationTexts(*readMapCalibration(map.toStdString()));
            window.zoomToFit();
            window.grab();
            window.zoomIn();
            window.grab();
            window.zoomOut();
            window.zoomOut();
            window.grab();
        }
        QApplication::processEvents();
        state.counters["resident_MB"] = static_cast<double>(residentKilobytes()) / 1024.0;
    }
}
BENCHMARK(BM_FourWindowsOnBundledMaps)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
