// The View menu of the map windows: zoom and fit, tracks, Find Station and the legend.
#include "gui/common/air_text.h"
#include "gui/maps/find_station_dialog.h"
#include "gui/maps/map_legend.h"
#include "gui/maps/map_picture.h"
#include "gui/maps/map_window.h"
#include "gui/maps/map_windows.h"
#include "gui/maps/monitor_window.h"

#include <QAction>
#include <QActionGroup>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace velmora {

MapWindow* MapWindows::activeMapWindow() const {
    QMdiSubWindow* frame = area_.activeSubWindow();
    // qobject_cast gives null when the active subwindow is not a map window.
    return frame == nullptr ? nullptr : qobject_cast<MapWindow*>(frame->widget());
}

void MapWindows::fillViewMenu(QMenu& menu) {
    // Each entry acts on whatever map window is active when it is triggered, not on the one active
    // when the menu was built. With none active, it does nothing.
    const auto add = [&](const QString& text, const char* name, const QList<QKeySequence>& keys,
                         void (MapWindow::*step)()) {
        QAction* action = menu.addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, [this, step] {
            if (MapWindow* form = activeMapWindow()) {
                (form->*step)();
            }
        });
    };
    add(QStringLiteral("&Fit Map"), "menuFitMap", {QKeySequence(Qt::CTRL | Qt::Key_0)},
        &MapWindow::zoomToFit);
    // Both Ctrl+= and Ctrl++ zoom in.
    add(QStringLiteral("Zoom &In"), "menuZoomIn",
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        &MapWindow::zoomIn);
    add(QStringLiteral("Zoom &Out"), "menuZoomOut", {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        &MapWindow::zoomOut);
    add(QStringLiteral("&Actual Size"), "menuActualSize", {QKeySequence(Qt::CTRL | Qt::Key_1)},
        &MapWindow::zoomToActualSize);
    menu.addSeparator();
    QAction* find = menu.addAction(QStringLiteral("Find &Station\u2026"));
    find->setObjectName(QStringLiteral("menuFindStation"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(find, &QAction::triggered, this, &MapWindows::showFindStation);
    addTrackEntries(menu);
    QAction* legend = menu.addAction(QStringLiteral("&Legend"));
    legend->setObjectName(QStringLiteral("menuLegend"));
    connect(legend, &QAction::triggered, this, &MapWindows::showLegend);
    // The saved list holds every entry, including the separator and the Track Age submenu's
    // action. Each window opened afterwards offers these again in its context menu.
    viewActions_ = menu.actions();
}

// Tracks on or off in the active window, and how far back they go in every monitor window.
void MapWindows::addTrackEntries(QMenu& menu) {
    tracksAction_ = menu.addAction(QStringLiteral("&Tracks"));
    tracksAction_->setObjectName(QStringLiteral("menuTracks"));
    tracksAction_->setCheckable(true);
    // This is only the starting state. windowActivated later sets it from the active window's
    // picture.
    tracksAction_->setChecked(true);
    // toggled fires for programmatic changes too, which is why windowActivated blocks its signals.
    connect(tracksAction_, &QAction::toggled, this, [this](bool shown) {
        if (MapWindow* form = activeMapWindow()) {
            form->picture()->setTracksShown(shown);
        }
    });
    QMenu* age = menu.addMenu(QStringLiteral("Track A&ge"));
    age->setObjectName(QStringLiteral("menuTrackAge"));
    // A QActionGroup is exclusive by default, so one age is checked at a time.
    auto* ages = new QActionGroup(age);
    const struct {
        const char* text;
        long long seconds;
    } choices[] = {{"&30 Minutes", 30LL * 60},
                   {"&2 Hours", 2LL * 3600},
                   {"24 &Hours", 24LL * 3600},
                   {"&Off", 0}};
    for (const auto& choice : choices) {
        QAction* action = age->addAction(QString::fromLatin1(choice.text));
        action->setCheckable(true);
        action->setChecked(choice.seconds == trackAge_);
        ages->addAction(action);
        // The seconds are stored in trackAge_, so monitor windows opened later get them through
        // withTrackAge. Open windows are updated here; qobject_cast skips empty slots and windows
        // that are not a MonitorWindow.
        connect(action, &QAction::triggered, this, [this, seconds = choice.seconds] {
            trackAge_ = seconds;
            for (const auto& form : windows_) {
                if (auto* monitor = qobject_cast<MonitorWindow*>(form.data())) {
                    monitor->setTrackAge(seconds);
                }
            }
        });
    }
}

FindStationDialog* MapWindows::findStationDialog() const {
    return findStation_;
}

void MapWindows::showLegend() {
    // The legend is created once, owned by dialogOwner_, and shown again on later calls.
    if (!legend_) {
        legend_ = new MapLegend(&dialogOwner_);
    }
    legend_->show();
    legend_->raise();
    legend_->activateWindow();
}

void MapWindows::showFindStation() {
    // Remembers the window the box was opened over, so a search still targets it after focus moves
    // to the dialog.
    findIn_ = activeMapWindow();
    if (!findStation_) {
        findStation_ = new FindStationDialog(&dialogOwner_);
        connect(findStation_, &FindStationDialog::findRequested, this, &MapWindows::findStation);
    }
    // The callsign list is rebuilt from the current beacons on every opening, trimmed and sorted
    // without regard to case.
    QStringList callsigns;
    for (std::uint16_t i = 0; i < services_.stations.getBeaconCount(); ++i) {
        callsigns << latin1(services_.stations.mapStation(i).callsign).trimmed();
    }
    callsigns.sort(Qt::CaseInsensitive);
    findStation_->start(callsigns);
    findStation_->show();
    findStation_->raise();
    findStation_->activateWindow();
}

// Gives the first beacon whose trimmed callsign matches regardless of case. For example, a stored
// "AB1CD  " matches "ab1cd".
std::optional<MapStation> MapWindows::stationNamed(const std::string& callsign) const {
    for (std::uint16_t i = 0; i < services_.stations.getBeaconCount(); ++i) {
        MapStation station = services_.stations.mapStation(i);
        if (latin1(station.callsign).trimmed().compare(latin1(callsign), Qt::CaseInsensitive) ==
            0) {
            return station;
        }
    }
    return std::nullopt;
}

// The captions of the open map windows whose maps hold the station.
QString MapWindows::windowsHolding(const MapStation& station) const {
    QStringList holding;
    for (std::size_t slot = 0; slot < windows_.size(); ++slot) {
        const MapWindow* form = windows_[slot];
        // The optional label converts to true when the station falls on that window's map.
        if (form != nullptr && form->picture()->hasPicture() && plottedOn(slot, station)) {
            holding << form->windowTitle();
        }
    }
    return holding.join(QStringLiteral(", "));
}

void MapWindows::findStation(const QString& callsign) {
    if (findStation_ == nullptr) {
        return;
    }
    const auto station = stationNamed(latin1Bytes(callsign));
    if (!station) {
        findStation_->setNote(QStringLiteral("%1 has not been heard.").arg(callsign));
        return;
    }
    // An empty latitude means the station has sent no position.
    if (station->Lat.empty()) {
        findStation_->setNote(QStringLiteral("%1 has sent no position.").arg(callsign));
        return;
    }
    // findIn_ is null once that window has been deleted; the active map window is used then.
    MapWindow* form = findIn_ ? findIn_.data() : activeMapWindow();
    const std::size_t slot = form == nullptr ? windows_.size() : slotOf(form->kind().id);
    // The short-circuit dereferences form only when the slot is valid, which means form is not
    // null.
    const auto label = slot < windows_.size() && form->picture()->hasPicture()
                           ? plottedOn(slot, *station)
                           : std::nullopt;
    if (!label) {
        const QString holding = windowsHolding(*station);
        findStation_->setNote(
            holding.isEmpty()
                ? QStringLiteral("%1 is on none of the open maps.").arg(callsign)
                : QStringLiteral("%1 is not on this map. It is on: %2").arg(callsign, holding));
        return;
    }
    // A found station clears any earlier note.
    findStation_->setNote({});
    centreOnLabel(*form, *label);
}

void MapWindows::centreOnLabel(MapWindow& form, const StationLabel& label) {
    // The zoom is raised to at least 1:1 but never lowered. For example, 0.4 becomes 1.0, while
    // 2.0 stays 2.0.
    form.centreOn({label.x, label.y}, std::max(form.zoom(), 1.0));
    form.picture()->showRing({label.x, label.y});
}

QString MapWindows::showStationOnMap(const std::string& callsign) {
    const QString name = latin1(callsign).trimmed();
    const auto station = stationNamed(callsign);
    if (!station) {
        return QStringLiteral("%1 has not been heard.").arg(name);
    }
    if (station->Lat.empty()) {
        return QStringLiteral("%1 has sent no position.").arg(name);
    }
    // The WayPoint window is left out of the search.
    const std::size_t wayPoint = slotOf(kWayPointWindow);
    std::vector<std::size_t> order;
    // The active window is tried first. It appears again in the full pass, but the first match
    // returns.
    if (const MapWindow* active = activeMapWindow()) {
        order.push_back(slotOf(active->kind().id));
    }
    for (std::size_t slot = 0; slot < windows_.size(); ++slot) {
        order.push_back(slot);
    }
    for (const std::size_t slot : order) {
        MapWindow* form = slot == wayPoint ? nullptr : windows_[slot].data();
        if (form == nullptr || !form->picture()->hasPicture()) {
            continue;
        }
        if (const auto label = plottedOn(slot, *station)) {
            if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
                area_.setActiveSubWindow(frame);
            }
            centreOnLabel(*form, *label);
            // An empty text means the station was shown.
            return {};
        }
    }
    return QStringLiteral("%1 is on none of the open monitor maps.").arg(name);
}

} // namespace velmora
