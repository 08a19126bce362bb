// Form8, Form9 and Form10: the monitor windows Monitor1 to Monitor3, which plot the heard
// stations on their maps every 5 seconds and clear them every eleventh minute.
#pragma once

#include "core/app/clock.h"
#include "core/app/settings.h"
#include "core/geo/station_plotting.h"
#include "gui/maps/map_window.h"

#include <functional>
#include <vector>

class QTimer;

namespace velmora {

inline constexpr long long kDefaultTrackAgeSeconds = 2LL * 3600;

class MonitorWindow : public MapWindow {
    Q_OBJECT
public:
    MonitorWindow(std::string_view windowId, MapScale& scale, const BeaconSource& stations,
                  QWidget* parent = nullptr);

    // The 5-second pass (Timer1): every station on the map gets its label. A pass that finds
    // the table and the scale as the last one drew them only ages the tracks.
    void plotStations();
    // The 60-second pass (Timer2): on the eleventh minute the labels go and are drawn anew.
    void minutePassed();

    int minuteCount() const { return minuteCount_; }
    const std::vector<StationCopyEntry>& stationCopy() const { return stationCopy_; }
    // How far back tracks go, in seconds; 0 draws none.
    void setTrackAge(long long seconds);
    // The clock that tracks age by and the hover summary counts "heard ago" from; the system's
    // unless set. It must outlive the window.
    void setClock(const Clock& clock) { clock_ = &clock; }
    // Where the hover summary reads the units its weather words follow; miles when not set.
    void setUnits(std::function<DistanceUnits()> units) { units_ = std::move(units); }
    // The station of that callsign as the last pass copied it, or null.
    const StationCopyEntry* copiedStation(const std::string& callsign) const;
    QTimer* Timer1() const { return Timer1_; }
    QTimer* Timer2() const { return Timer2_; }

protected:
    void activated() override;
    void calibrationChanged() override;
    void pictureLoaded() override;

private:
    void plotAll();
    long long oldestTrackPlace() const;

    const BeaconSource& stations_;
    std::vector<StationCopyEntry> stationCopy_;
    PlottedRevision plotted_;
    int minuteCount_ = 0;
    long long trackAgeSeconds_ = kDefaultTrackAgeSeconds;
    const Clock* clock_;
    std::function<DistanceUnits()> units_;
    QTimer* Timer1_;
    QTimer* Timer2_;
};

class Form8 : public MonitorWindow {
    Q_OBJECT
public:
    Form8(MapScale& scale, const BeaconSource& stations, QWidget* parent = nullptr)
        : MonitorWindow(kMonitor1Window, scale, stations, parent) {}
};

class Form9 : public MonitorWindow {
    Q_OBJECT
public:
    Form9(MapScale& scale, const BeaconSource& stations, QWidget* parent = nullptr)
        : MonitorWindow(kMonitor2Window, scale, stations, parent) {}
};

class Form10 : public MonitorWindow {
    Q_OBJECT
public:
    Form10(MapScale& scale, const BeaconSource& stations, QWidget* parent = nullptr)
        : MonitorWindow(kMonitor3Window, scale, stations, parent) {}
};

} // namespace velmora
