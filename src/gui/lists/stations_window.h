// The Stations window: every heard station in a table that sorts by any column and narrows to a
// filter text, with distance and bearing from the own position, brought up to date every second.
#pragma once

#include "core/app/clock.h"
#include "core/app/settings.h"
#include "core/station/station_table.h"
#include "gui/lists/stations_model.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QTableView;
class QTimer;

namespace velmora {

struct StationsWindowServices {
    const StationTable& stations;
    const Settings& settings; // the own position and the distance units, read at each update
    const Clock& clock;
    // The details box of the station (callsign as the table holds it).
    std::function<void(const std::string&)> showDetails;
    // Centres a monitor window that shows the station on it.
    std::function<void(const std::string&)> showOnMap;
    // The user chose other units: they are to be kept.
    std::function<void(DistanceUnits)> setDistanceUnits;
    // The sort and column widths changed (stationsViewText): they are to be kept.
    std::function<void(const std::string&)> rememberView;
};

class StationsWindow : public QWidget {
    Q_OBJECT
public:
    explicit StationsWindow(StationsWindowServices services, QWidget* parent = nullptr);

    // Reads the table again if it changed, and the time for the ages; the timer calls it.
    void refresh();
    static constexpr int kRefreshMilliseconds = 1000;

    QTableView* view() const { return view_; }
    StationsModel& model() { return *model_; }
    StationsProxy& proxy() { return *proxy_; }
    // The station of the current row, if any.
    std::optional<StationRow> currentStation() const;
    void showDetailsOfCurrent();
    void showCurrentOnMap();
    // Hands the sort and widths to rememberView when they differ from what it last got.
    void rememberView();
    static constexpr int kViewWriteMilliseconds = 500;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QHBoxLayout* buildFilterAndUnits();
    void buildView();
    void showRememberedView();
    void buildContextMenu();
    QHBoxLayout* buildButtons();
    void unitsChosen(int index);
    void updateCaption();
    void updateButtons();
    // A row and how far below the top of the view it is shown.
    struct RowInSight {
        QPersistentModelIndex row;
        int rowsFromTop = 0;
    };
    [[nodiscard]] std::optional<RowInSight> rowToKeepInSight() const;
    void keepInSight(const RowInSight& kept);

    StationsWindowServices services_;
    StationsModel* model_;
    StationsProxy* proxy_;
    QLineEdit* filter_;
    QComboBox* units_;
    QTableView* view_;
    QPushButton* details_;
    QPushButton* showOnMap_;
    QTimer* timer_;
    QTimer* viewWriter_;
    std::string viewRemembered_;
    std::uint64_t revisionShown_ = 0;
    bool shownOnce_ = false;
    std::optional<LatLon> ownShown_;
};

// The Action menu's Stations item: opens the window, or brings it forward.
class StationsWindows {
public:
    StationsWindows(QMdiArea& area, StationsWindowServices services)
        : area_(area), services_(std::move(services)) {}
    void menuStations_Click();
    StationsWindow* window() const { return window_; }

private:
    QMdiArea& area_;
    StationsWindowServices services_;
    QPointer<StationsWindow> window_;
};

} // namespace velmora
