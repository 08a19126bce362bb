// The station's own position beacon on the engine and on the internet, each on its own schedule.
#pragma once

#include "core/app/clock.h"
#include "core/app/settings.h"
#include "core/route/position_beacon.h"

#include <QObject>
#include <functional>

class QTimer;

namespace velmora {

class AprsIsLink;
class EngineLink;

struct OwnBeaconServices {
    const Settings& settings;
    const Clock& clock;
    EngineLink& engine;
    AprsIsLink& internet;
    std::function<bool()> routePlays; // the route window's playback beacons instead
};

// Every kCheckMilliseconds, and whenever a link changes, the beacon follows the links and the
// route window's playback and goes out where it is due. The engine's beacon and the internet's
// (while the server lets the station send there, so that it knows where the station is) keep
// their own times.
class OwnPositionBeacon : public QObject {
    Q_OBJECT
public:
    OwnPositionBeacon(OwnBeaconServices services, QObject* parent = nullptr);

    // The timer's step, on the clock's time.
    void check();
    static constexpr int kCheckMilliseconds = 1000;
    // One beacon at once on every link that may send; false when no position is set.
    bool sendNow();

private:
    // One of the links the beacon goes out on, with its schedule.
    struct BeaconLink {
        PositionBeaconSchedule schedule;
        bool up = false; // as the schedule was last told
    };
    void follow(BeaconLink& link, bool up, bool playing, long long now);
    bool engineUp() const;

    OwnBeaconServices services_;
    BeaconLink engine_;
    BeaconLink internet_;
    QTimer* timer_;
    bool playing_ = false; // as the schedules were last told
};

} // namespace velmora
