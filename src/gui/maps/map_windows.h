// The four map windows and the Open Map dialog: opening them from the Action menu and at
// start-up, and putting a map with its calibration into a window.
#pragma once

#include "core/app/settings.h"
#include "core/geo/map_info.h"
#include "core/geo/map_scale.h"
#include "core/geo/station_plotting.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <string>
#include <string_view>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;

namespace velmora {

class FindStationDialog;
class Form2;
class Form3;
class MapLegend;
class MapWindow;
class MonitorWindow;

struct MapWindowServices {
    const Settings& settings; // the remembered maps and the maps directory, as last read
    const BeaconSource& stations;
    // Remembers a map in the configuration file (key, picture path).
    std::function<void(const std::string&, std::string)> changeConfig;
    // Remembers a window's view (key, value) without a word when it cannot.
    std::function<void(const std::string&, std::string)> rememberView;
    std::function<void(const QString&)> setStatusText;
};

class MapWindows : public QObject {
    Q_OBJECT
public:
    // The Open Map dialog is a top-level window owned by `dialogOwner`.
    MapWindows(QMdiArea& area, QWidget& dialogOwner, MapWindowServices services);
    ~MapWindows() override;

    // Action menu: close the window if open, open it anew with its remembered map.
    void menuWay_Click();
    void menuMonitor1_Click();
    void menuMonitor2_Click();
    void menuMonitor3_Click();
    // Start-up's last step: the WayPoint window with its remembered map.
    void openWayPointWindowAtStartup();
    // velmora --monitors: each monitor window whose map the settings remember, with that map.
    void openRememberedMonitors();

    // Reads the picture's calibration file into the window named by `windowId`; a missing or
    // short file, or an id that names no window, changes nothing.
    void loadMapCalibration(const std::string& picturePath, std::string_view windowId);
    // Shows the Open Map dialog for the window named by `windowId`.
    void openMapDialog(std::string_view windowId);

    // The open window of an id, or null.
    MapWindow* window(std::string_view windowId) const;
    Form2* wayPointWindow() const;
    Form3* openMapDialogWindow() const;
    // The map window that is active in the area, or null.
    MapWindow* activeMapWindow() const;

    // The View menu's entries, with their keys, acting on the active map window.
    void fillViewMenu(QMenu& menu);
    // Find Station: the box, and a search for a callsign in the map window it was opened over.
    void showFindStation();
    void findStation(const QString& callsign);
    FindStationDialog* findStationDialog() const;
    // Brings forward a monitor window whose map holds the station (the active one first) and
    // centres it on the station. Otherwise says why not: not heard, no position, on no open map.
    [[nodiscard]] QString showStationOnMap(const std::string& callsign);
    void showLegend();
    // Draws the own station at the own position of the settings on every open map.
    void showOwnStation();
    // Writes the views that changed since they were last written.
    void rememberViews();

signals:
    // The WayPoint window's "Open a WayPoints File" button.
    void openWayPointsRequested();
    // A station was clicked on a map.
    void stationDetailsRequested(const std::string& callsign);
    // A map's context menu set the own position there.
    void setMyPositionRequested(double latitude, double longitude);

private:
    std::size_t slotOf(std::string_view windowId) const;
    MapWindow* createWindow(std::size_t slot);
    MapWindow* openWindow(std::size_t slot);
    void closeWindow(std::size_t slot);
    void reopenMapWindow(std::string_view windowId);
    void showRememberedMap(std::size_t slot);
    void putMapInWindow(std::size_t slot, const MapInfo& info);
    void showView(std::size_t slot, const std::string& picturePath);
    void viewChanged(std::size_t slot);
    void addTrackEntries(QMenu& menu);
    MonitorWindow* withTrackAge(MonitorWindow* monitor) const;
    std::optional<StationLabel> plottedOn(std::size_t slot, const MapStation& station) const;
    std::optional<StationLabel> ownStationOn(std::size_t slot) const;
    std::optional<MapStation> stationNamed(const std::string& callsign) const;
    QString windowsHolding(const MapStation& station) const;
    void centreOnLabel(MapWindow& form, const StationLabel& label);
    void mapChosen(const std::string& windowId, const std::string& picturePath,
                   const MapInfo& info);
    void windowActivated(QMdiSubWindow* frame);

    QMdiArea& area_;
    QWidget& dialogOwner_;
    MapWindowServices services_;
    std::array<MapScale, 4> scales_{};
    std::array<QPointer<MapWindow>, 4> windows_{};
    QPointer<Form3> form3_;
    // The picture each window shows, and whether its view is still to be written.
    std::array<std::string, 4> pictures_{};
    std::array<bool, 4> viewUnwritten_{};
    std::array<std::string, 4> writtenViews_{}; // newer than the settings as last read
    QTimer* viewWriter_;
    QPointer<FindStationDialog> findStation_;
    QPointer<MapWindow> findIn_;
    QPointer<MapLegend> legend_;
    QList<QAction*> viewActions_; // the View menu's, offered again in each context menu
    QAction* tracksAction_ = nullptr;
    long long trackAge_;
};

} // namespace velmora
