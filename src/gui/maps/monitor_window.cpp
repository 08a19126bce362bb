// The monitor windows: their two timers and the plotting passes.
#include "gui/maps/monitor_window.h"

#include "core/app/clock.h"
#include "core/aprs/symbol.h"
#include "core/aprs/weather_words.h"
#include "core/geo/station_summary.h"
#include "gui/common/air_text.h"
#include "gui/maps/map_picture.h"

#include <QTimer>

namespace velmora {

namespace {

// The timer is a child of owner, so Qt deletes it with the window. It is already running when
// returned, so callers only need to connect its timeout.
QTimer* startedTimer(QObject* owner, const char* name, int milliseconds) {
    auto* timer = new QTimer(owner);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(milliseconds);
    timer->start();
    return timer;
}

// A function-local static, built on the first call and shared by every window that never calls
// setClock.
const Clock& systemClock() {
    static const SystemClock clock;
    return clock;
}

} // namespace

MonitorWindow::MonitorWindow(std::string_view windowId, MapScale& scale,
                             const BeaconSource& stations, QWidget* parent)
    : MapWindow(*mapWindowKind(windowId), scale, parent), stations_(stations),
      stationCopy_(kStationCopySlots), clock_(&systemClock()) {
    // Timer1 fires every 5000 ms and runs plotStations. Timer2 fires every 60000 ms and runs
    // minutePassed. Each timer's first timeout comes one interval after construction.
    Timer1_ = startedTimer(this, "Timer1", 5000);
    Timer2_ = startedTimer(this, "Timer2", 60000);
    connect(Timer1_, &QTimer::timeout, this, &MonitorWindow::plotStations);
    connect(Timer2_, &QTimer::timeout, this, &MonitorWindow::minutePassed);
    picture()->setLeftButtonPans(true);
    // The hover text starts from the station copied by the last pass, or an empty MapStation when
    // none matches. The callsign always comes from the label. The comment's weather words are
    // rewritten in miles unless units_ is set.
    picture()->setStationDescriber([this](const StationLabel& label) {
        const StationCopyEntry* copied = copiedStation(label.callsign);
        MapStation station = copied != nullptr ? *copied : MapStation{};
        station.callsign = label.callsign;
        station.facts.commentText =
            commentInUnits(station.facts.commentText, units_ ? units_() : DistanceUnits::Miles);
        return latin1(stationSummary(station, secondsSinceEpoch(clock_->now()),
                                     symbolName(station.facts.symbol)));
    });
}

void MonitorWindow::plotStations() {
    if (plotted_.takeNews(stations_, scale())) {
        plotAll();
    } else {
        picture()->setOldestTrackPlace(oldestTrackPlace());
    }
}

// The labels of one pass are laid out together, once.
void MonitorWindow::plotAll() {
    std::vector<StationLabel> labels;
    velmora::plotStations(stations_, stationCopy_, scale(),
                          [&labels](const StationLabel& label) { labels.push_back(label); });
    picture()->drawLabels(labels);
    picture()->setTracks(stationTracks(stations_, scale()), oldestTrackPlace());
}

long long MonitorWindow::oldestTrackPlace() const {
    const long long now = secondsSinceEpoch(clock_->now());
    // With the default of 7200 seconds and now at 1000000, tracks start at 992800. With 0, the
    // start is now + 1, a time after every point heard, so no track is drawn.
    return trackAgeSeconds_ > 0 ? now - trackAgeSeconds_ : now + 1;
}

void MonitorWindow::setTrackAge(long long seconds) {
    trackAgeSeconds_ = seconds;
    // Forgetting the last drawn state first makes the following pass draw all labels anew instead
    // of only ageing the tracks.
    plotted_.forget();
    plotStations();
}

const StationCopyEntry* MonitorWindow::copiedStation(const std::string& callsign) const {
    // A linear search that returns the first entry with that callsign. The pointer points into
    // stationCopy_.
    for (const StationCopyEntry& entry : stationCopy_) {
        if (entry.callsign == callsign) {
            return &entry;
        }
    }
    return nullptr;
}

void MonitorWindow::minutePassed() {
    if (nextMinuteClears(minuteCount_)) {
        // On a clearing minute the drawings go, and the forget and pass that follow redraw at once
        // rather than waiting for Timer1.
        picture()->clearDrawings();
        plotted_.forget();
        plotStations();
    }
}

void MonitorWindow::activated() {
    // Only the scale is refreshed here; redrawing is left to the next 5-second pass.
    scale().updateScale();
}

void MonitorWindow::calibrationChanged() {
    scale().updateScale();
    plotted_.forget();
    plotStations();
}

void MonitorWindow::pictureLoaded() {
    // A newly loaded picture keeps nothing drawn, so the next pass draws every label on it.
    plotted_.forget();
}

} // namespace velmora
