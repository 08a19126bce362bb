// Opening the map windows and the Open Map dialog, and loading maps into the windows.
#include "gui/maps/map_windows.h"

#include "core/app/ascii_text.h"
#include "core/geo/coordinates.h"
#include "core/geo/map_view.h"
#include "gui/maps/find_station_dialog.h"
#include "gui/maps/map_legend.h"
#include "gui/maps/map_picture.h"
#include "gui/maps/map_window.h"
#include "gui/maps/monitor_window.h"
#include "gui/maps/open_map_dialog.h"
#include "gui/maps/waypoint_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace velmora {

namespace {

// Slot of the WayPoint window in the four-entry arrays. createWindow builds a Form2 only for this
// slot, and wayPointWindow casts this slot's window to Form2.
constexpr std::size_t kWayPointSlot = 0;
// A view is written once it has stayed the same this long, not at every step of a drag.
constexpr int kViewWriteMilliseconds = 2000;

// QString::fromStdString reads the bytes of the path as UTF-8.
QString pathText(const std::string& path) {
    return QString::fromStdString(path);
}

} // namespace

// The Track Age submenu checks the choice equal to trackAge_ when it is built. Monitor windows
// receive this value through withTrackAge when they are created.
MapWindows::MapWindows(QMdiArea& area, QWidget& dialogOwner, MapWindowServices services)
    : area_(area), dialogOwner_(dialogOwner), services_(std::move(services)),
      trackAge_(kDefaultTrackAgeSeconds) {
    // Each activation of a map window runs its Form_Activate and brings the Tracks check mark into
    // line with that window's picture.
    connect(&area_, &QMdiArea::subWindowActivated, this, &MapWindows::windowActivated);
    // This is a single-shot timer that each viewChanged restarts, so a view is written only 2000
    // ms after its last change. For example, a drag that changes the view every 50 ms produces one
    // write, 2 s after the drag stops.
    viewWriter_ = new QTimer(this);
    viewWriter_->setSingleShot(true);
    viewWriter_->setInterval(kViewWriteMilliseconds);
    connect(viewWriter_, &QTimer::timeout, this, &MapWindows::rememberViews);
}

// Writes any view still waiting on the timer, so a change made in the last two seconds is not
// lost.
MapWindows::~MapWindows() {
    rememberViews();
}

Form3* MapWindows::openMapDialogWindow() const {
    return form3_;
}

// This is a linear search. An id that names no kind gives kMapWindowKinds.size(), which callers
// compare against to mean "no slot".
std::size_t MapWindows::slotOf(std::string_view windowId) const {
    for (std::size_t slot = 0; slot < kMapWindowKinds.size(); ++slot) {
        if (kMapWindowKinds[slot].id == windowId) {
            return slot;
        }
    }
    return kMapWindowKinds.size();
}

MapWindow* MapWindows::window(std::string_view windowId) const {
    const std::size_t slot = slotOf(windowId);
    // The result is null for an unknown id and for a closed window: closeWindow clears the slot,
    // and the QPointer clears itself when the form is deleted.
    return slot < windows_.size() ? windows_[slot].data() : nullptr;
}

Form2* MapWindows::wayPointWindow() const {
    // qobject_cast gives null when the WayPoint window is not open.
    return qobject_cast<Form2*>(windows_[kWayPointSlot].data());
}

MonitorWindow* MapWindows::withTrackAge(MonitorWindow* monitor) const {
    monitor->setTrackAge(trackAge_);
    // The units are read from the settings each time the function is called, so a change of
    // distance units reaches an open monitor without reopening it.
    monitor->setUnits([this] { return services_.settings.distanceUnits; });
    return monitor;
}

MapWindow* MapWindows::createWindow(std::size_t slot) {
    // The scale lives in MapWindows, not in the window, so a window opened again in this slot
    // starts with the numbers of its last map.
    MapScale& scale = scales_[slot];
    switch (slot) {
    case kWayPointSlot: {
        auto* form2 = new Form2(scale);
        connect(form2, &Form2::openWayPointsRequested, this, &MapWindows::openWayPointsRequested);
        return form2;
    }
    // Slots 1 and 2 get Form8 and Form9; any other slot falls to Form10.
    case 1:
        return withTrackAge(new Form8(scale, services_.stations));
    case 2:
        return withTrackAge(new Form9(scale, services_.stations));
    default:
        return withTrackAge(new Form10(scale, services_.stations));
    }
}

MapWindow* MapWindows::openWindow(std::size_t slot) {
    // An open window is returned as it is, so a slot never holds two windows.
    if (windows_[slot]) {
        return windows_[slot];
    }
    MapWindow* form = createWindow(slot);
    // The id is copied into a std::string so that the lambda below does not keep a view of someone
    // else's text.
    const std::string id(kMapWindowKinds[slot].id);
    connect(form, &MapWindow::openMapRequested, this, [this, id] { openMapDialog(id); });
    connect(form, &MapWindow::viewChanged, this, [this, slot] { viewChanged(slot); });
    connect(form, &MapWindow::stationClicked, this, &MapWindows::stationDetailsRequested);
    connect(form, &MapWindow::setMyPositionRequested, this, &MapWindows::setMyPositionRequested);
    // The list is copied now. A window opened before fillViewMenu has run gets an empty list.
    form->setContextActions(viewActions_);
    QMdiSubWindow* frame = area_.addSubWindow(form);
    // Closing the frame deletes it together with the form, which clears the QPointer in windows_.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowIcon(dialogOwner_.windowIcon());
    windows_[slot] = form;
    if (slot == kWayPointSlot) {
        frame->move(0, 0);
    }
    // The frame must already be in windows_ before it is shown and activated, because
    // windowActivated reaches the form through the frame.
    frame->showMaximized();
    area_.setActiveSubWindow(frame);
    return form;
}

void MapWindows::closeWindow(std::size_t slot) {
    // Views are written first, while the closing window still exists to report its zoom and
    // centre.
    rememberViews();
    if (MapWindow* form = windows_[slot]) {
        windows_[slot] = nullptr; // the frame deletes it later
        form->parentWidget()->close();
    }
}

void MapWindows::windowActivated(QMdiSubWindow* frame) {
    // The area reports null when no subwindow is active any more.
    if (frame == nullptr) {
        return;
    }
    if (auto* form = qobject_cast<MapWindow*>(frame->widget())) {
        form->Form_Activate();
        if (tracksAction_ != nullptr) {
            // The blocker keeps setChecked from firing toggled, which would otherwise call
            // setTracksShown on the active window.
            const QSignalBlocker quiet(tracksAction_);
            tracksAction_->setChecked(form->picture()->tracksShown());
        }
    }
}

void MapWindows::menuWay_Click() {
    reopenMapWindow(kWayPointWindow);
}

void MapWindows::menuMonitor1_Click() {
    reopenMapWindow(kMonitor1Window);
}

void MapWindows::menuMonitor2_Click() {
    reopenMapWindow(kMonitor2Window);
}

void MapWindows::menuMonitor3_Click() {
    reopenMapWindow(kMonitor3Window);
}

// Closing and then opening gives a new window object, which then loads its remembered map or asks
// for one.
void MapWindows::reopenMapWindow(std::string_view windowId) {
    const std::size_t slot = slotOf(windowId);
    closeWindow(slot);
    openWindow(slot);
    showRememberedMap(slot);
}

void MapWindows::openWayPointWindowAtStartup() {
    openWindow(kWayPointSlot);
    showRememberedMap(kWayPointSlot);
}

void MapWindows::openRememberedMonitors() {
    for (const std::string_view id : {kMonitor1Window, kMonitor2Window, kMonitor3Window}) {
        const std::size_t slot = slotOf(id);
        // The pointer to member selects the Settings field that remembers this kind's map.
        // Monitors with kNoMap stay closed.
        if (services_.settings.*kMapWindowKinds[slot].rememberedMap != kNoMap) {
            reopenMapWindow(id);
        }
    }
}

// The remembered map, or the Open Map dialog when there is none or its picture cannot be read.
void MapWindows::showRememberedMap(std::size_t slot) {
    const MapWindowKind& kind = kMapWindowKinds[slot];
    const std::string& remembered = services_.settings.*kind.rememberedMap;
    if (remembered != kNoMap) {
        // A note is shown even when the picture loaded, because it can say that the picture is
        // shown incomplete.
        const MapWindow::PictureLoad load = windows_[slot]->loadPicture(pathText(remembered));
        if (!load.note.isEmpty()) {
            services_.setStatusText(load.note);
        }
        if (load.loaded) {
            loadMapCalibration(remembered, kind.id);
            // showView comes after putMapInWindow, so a remembered view or the fit replaces the
            // horizontal centring done there.
            showView(slot, remembered);
            return;
        }
    }
    openMapDialog(kind.id);
}

void MapWindows::loadMapCalibration(const std::string& picturePath, std::string_view windowId) {
    const auto info = readMapCalibration(picturePath);
    MapWindow* form = window(windowId);
    // When there is no calibration file, or no open window for the id, nothing changes.
    if (!info || form == nullptr) {
        return;
    }
    putMapInWindow(slotOf(windowId), *info);
}

void MapWindows::putMapInWindow(std::size_t slot, const MapInfo& info) {
    MapWindow& form = *windows_[slot];
    // The calibration texts come first, because that call recalculates the calibration; the scroll
    // ranges come next, then the centring.
    form.setCalibrationTexts(info);
    form.setMapTitle(info.title);
    form.setScrollRanges();
    form.centreHorizontally();
    form.picture()->setOwnStation(ownStationOn(slot));
}

// The WayPoint window brings its units up to date only as the pointer moves: they are worked out
// here from its corners and picture.
std::optional<StationLabel> MapWindows::plottedOn(std::size_t slot,
                                                  const MapStation& station) const {
    // A copy is made, so recalculating the scale from the corners does not change the window's
    // shared scale.
    MapScale scale = scales_[slot];
    scale.updateScale();
    return plotStation(station, scale);
}

std::optional<StationLabel> MapWindows::ownStationOn(std::size_t slot) const {
    const Settings& settings = services_.settings;
    // A latitude outside ±90 or a longitude outside ±180 fails to parse, and then no own station
    // is drawn.
    const auto latitude = parseDecimalDegrees(settings.myLat, 90);
    const auto longitude = parseDecimalDegrees(settings.myLon, 180);
    if (!latitude || !longitude) {
        return std::nullopt;
    }
    MapStation own;
    own.callsign = settings.ownCallsign;
    own.Lat = convertDecimaltoLatORLon(*latitude, true, false);
    own.Lon = convertDecimaltoLatORLon(*longitude, false, false);
    return plottedOn(slot, own);
}

void MapWindows::showOwnStation() {
    for (std::size_t slot = 0; slot < windows_.size(); ++slot) {
        // Windows without a picture are skipped.
        if (MapWindow* form = windows_[slot]; form != nullptr && form->picture()->hasPicture()) {
            form->picture()->setOwnStation(ownStationOn(slot));
        }
    }
}

// The view remembered for this picture, or the whole picture.
void MapWindows::showView(std::size_t slot, const std::string& picturePath) {
    MapWindow* form = windows_[slot];
    if (form == nullptr) {
        return;
    }
    // Records which picture this slot's view belongs to. viewChanged and rememberViews rely on it.
    pictures_[slot] = picturePath;
    // A view written during this run is newer than the settings as last read; an empty text means
    // none has been written yet.
    const std::string& written = writtenViews_[slot];
    const auto view = parseMapView(
        written.empty() ? services_.settings.*kMapWindowKinds[slot].rememberedView : written);
    // A remembered view applies only to the same picture, and only when it was not fitted. A view
    // saved for another map, or a fitted one, leads to zoomToFit.
    if (view && view->picture == picturePath && !view->fitted) {
        form->centreOn(view->centre, view->zoom);
    } else {
        form->zoomToFit();
    }
}

void MapWindows::viewChanged(std::size_t slot) {
    // Changes are ignored until showView has recorded a picture, so views from before a map is
    // shown are never scheduled.
    if (!pictures_[slot].empty()) {
        viewUnwritten_[slot] = true;
        viewWriter_->start();
    }
}

void MapWindows::rememberViews() {
    for (std::size_t slot = 0; slot < windows_.size(); ++slot) {
        MapWindow* form = windows_[slot];
        // Nothing is written when no rememberView function was supplied.
        if (!viewUnwritten_[slot] || form == nullptr || !services_.rememberView) {
            continue;
        }
        viewUnwritten_[slot] = false;
        // The text carries exactly the fields showView checks: fitted, zoom, centre and picture.
        writtenViews_[slot] =
            mapViewText({form->isFitted(), form->zoom(), form->viewCentre(), pictures_[slot]});
        services_.rememberView(std::string(kMapWindowKinds[slot].viewKey), writtenViews_[slot]);
    }
}

void MapWindows::openMapDialog(std::string_view windowId) {
    // The dialog is created once and reused. Its mapChosen signal brings back the window id set
    // below.
    if (!form3_) {
        form3_ = new Form3(&dialogOwner_);
        connect(form3_, &Form3::mapChosen, this, &MapWindows::mapChosen);
    }
    form3_->showCentred();
    form3_->setPathToFile(services_.settings.mapDir);
    form3_->setWhichWindow(std::string(windowId));
    // The search runs last, after the directory and the target window have been set.
    form3_->searchDirs();
}

// A map window that was closed while the dialog was open opens again to take the map. The
// dialog closes once the map is in; it stays for another choice when the picture is refused.
void MapWindows::mapChosen(const std::string& windowId, const std::string& picturePath,
                           const MapInfo& info) {
    const std::size_t slot = slotOf(windowId);
    // An id that names no window is ignored.
    if (slot >= windows_.size()) {
        return;
    }
    // This reopens the window if it was closed while the dialog was open.
    MapWindow* form = openWindow(slot);
    const MapWindow::PictureLoad load = form->loadPicture(pathText(picturePath));
    if (!load.note.isEmpty()) {
        services_.setStatusText(load.note);
    }
    if (!load.loaded) {
        return;
    }
    // The map is remembered only once its picture has loaded.
    services_.changeConfig(std::string(kMapWindowKinds[slot].configKey), picturePath);
    putMapInWindow(slot, info);
    showView(slot, picturePath);
    if (form3_) {
        form3_->close();
    }
}

} // namespace velmora
