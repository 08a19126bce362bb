// The station's own position beacon on the engine and on the internet, each on its own schedule.
#include "gui/app/own_position_beacon.h"

#include "gui/link/aprs_is_link.h"
#include "gui/link/engine_link.h"

#include <QTimer>

namespace velmora {

// The clock is read only when the schedule needs the time, so an idle station leaves it alone.
OwnPositionBeacon::OwnPositionBeacon(OwnBeaconServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)), timer_(new QTimer(this)) {
    connect(timer_, &QTimer::timeout, this, &OwnPositionBeacon::check);
    timer_->start(kCheckMilliseconds);
    connect(&services_.engine, &EngineLink::linkStatusChanged, this, &OwnPositionBeacon::check);
    connect(&services_.internet, &AprsIsLink::linkStatusChanged, this, &OwnPositionBeacon::check);
}

bool OwnPositionBeacon::engineUp() const {
    return services_.engine.linkStatus().state == LinkState::Connected;
}

void OwnPositionBeacon::follow(BeaconLink& link, bool up, bool playing, long long now) {
    if (up != link.up) {
        link.up = up;
        if (up) {
            link.schedule.linkUp(now);
        } else {
            link.schedule.linkDown();
        }
    }
    if (playing != playing_) {
        if (playing) {
            link.schedule.playbackStarted();
        } else {
            link.schedule.playbackStopped(now);
        }
    }
}

void OwnPositionBeacon::check() {
    const bool engineIsUp = engineUp();
    const bool internetUp = services_.internet.maySend();
    const bool playing = services_.routePlays();
    const unsigned minutes = services_.settings.positionBeaconMinutes;
    const bool changed =
        engineIsUp != engine_.up || internetUp != internet_.up || playing != playing_;
    if (!changed && (minutes == 0 || (!engineIsUp && !internetUp) || playing)) {
        return;
    }
    const long long now = secondsSinceEpoch(services_.clock.now());
    follow(engine_, engineIsUp, playing, now);
    follow(internet_, internetUp, playing, now);
    playing_ = playing;
    const auto text = positionBeaconText(services_.settings);
    if (!text) {
        return;
    }
    if (engine_.schedule.due(now, minutes)) {
        services_.engine.SendAGW(*text); // a frame not sent is noted by the link
    }
    if (internet_.schedule.due(now, minutes)) {
        services_.internet.SendAGW(*text);
    }
}

bool OwnPositionBeacon::sendNow() {
    const auto text = positionBeaconText(services_.settings);
    if (!text) {
        return false;
    }
    services_.engine.SendAGW(*text); // a frame not sent is noted by the link
    if (services_.internet.maySend()) {
        services_.internet.SendAGW(*text);
    }
    return true;
}

} // namespace velmora
