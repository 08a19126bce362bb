// Speed of the route windows: listing a full route in the route window, and a pointer move
// over a 4000 x 2000 map while the rubber band of a route under way follows it, painted.
#include "bench_fakes.h"
#include "core/route/waypoint.h"
#include "gui/maps/map_picture.h"
#include "gui/maps/waypoint_window.h"
#include "gui/route/route_builder.h"
#include "gui/route/route_window.h"
#include "gui/route/route_windows.h"

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace velmora {
namespace {

class FixedClock : public Clock {
public:
    LocalDateTime now() const override { return {2026, 12, 12, 14, 3, 22}; }
};

struct Services {
    FixedClock clock;
    DiscardingSender link;
    Settings settings;
    QuietPrompt prompt{"Point"}; // names every point "Point"
    RouteWindowServices route{clock,
                              link,
                              settings,
                              prompt,
                              [] { return std::filesystem::path("/tmp"); },
                              nullptr,
                              formatGeneralDateTime,
                              60000};
};

void BM_PopulateList1FullRoute(benchmark::State& state) {
    Services services;
    Form4 form(services.route);
    Route route;
    for (std::int16_t i = 0; i < kRouteCapacity; ++i) {
        WayPointRecord& entry = route.entries[static_cast<std::size_t>(i)];
        entry.decimalLat = 51.0 + i * 0.01;
        entry.decimalLon = -1.0 + i * 0.013;
        entry.timeFromLast = i == 0 ? 0 : 5;
        entry.destinationName = "Waypoint " + std::to_string(i);
    }
    route.count = kRouteCapacity;
    form.setEntries(route);
    form.setWayCount(kRouteCapacity);
    for (auto _ : state) {
        form.populateList1();
    }
}
BENCHMARK(BM_PopulateList1FullRoute)->Unit(benchmark::kMicrosecond);

void sendMove(QWidget* picture, QPointF at) {
    QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
}

// The move handled (read-out and rubber band) and the changed strips painted; with
// state.range(0) set, the whole visible map is repainted instead, for comparison.
void BM_RubberBandPointerMove(benchmark::State& state) {
    Services services;
    QMdiArea area;
    MapScale scale;
    auto* form2 = new Form2(scale);
    area.addSubWindow(form2)->showMaximized();
    area.resize(1600, 1000);
    area.show();
    QImage map(4000, 2000, QImage::Format_RGB32);
    map.fill(QColor(170, 205, 230));
    form2->picture()->setPicture(map);
    form2->setCalibrationTexts({"90.00.00N", "180.00.00W", "90.00.00S", "180.00.00E", "World"});
    RouteWindows routes(area, area, services.route);
    RouteBuilder builder(*form2, services.prompt, routes);
    builder.mouseDown(Qt::LeftButton, 300 * kTwipsPerPixel, 300 * kTwipsPerPixel);
    QApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 400;
        sendMove(form2->picture(), QPointF(350 + step * 2, 100 + step));
        if (state.range(0) != 0) {
            form2->picture()->update();
        }
        QApplication::processEvents(); // paints what the move changed
    }
}
BENCHMARK(BM_RubberBandPointerMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
