// The monitor windows: their two timers and the plotting passes.
#include "gui/maps/monitor_window.h"

#include "gui/maps/map_picture.h"

#include <QTimer>

namespace velmora {

namespace {

QTimer* startedTimer(QObject* owner, const char* name, int milliseconds) {
    auto* timer = new QTimer(owner);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(milliseconds);
    timer->start();
    return timer;
}

} // namespace

MonitorWindow::MonitorWindow(std::string_view windowId, MapScale& scale,
                             const BeaconSource& stations, QWidget* parent)
    : MapWindow(*mapWindowKind(windowId), scale, parent), stations_(stations),
      stationCopy_(kStationCopySlots) {
    Timer1_ = startedTimer(this, "Timer1", 5000);
    Timer2_ = startedTimer(this, "Timer2", 60000);
    connect(Timer1_, &QTimer::timeout, this, &MonitorWindow::plotStations);
    connect(Timer2_, &QTimer::timeout, this, &MonitorWindow::minutePassed);
}

void MonitorWindow::plotStations() {
    MapPicture* map = picture();
    velmora::plotStations(stations_, stationCopy_, scale(),
                          [map](const StationLabel& label) { map->drawLabel(label); });
}

void MonitorWindow::minutePassed() {
    if (nextMinuteClears(minuteCount_)) {
        picture()->clearDrawings();
        plotStations();
    }
}

void MonitorWindow::activated() {
    scale().updateScale();
}

void MonitorWindow::calibrationChanged() {
    scale().updateScale();
    plotStations();
}

} // namespace velmora
