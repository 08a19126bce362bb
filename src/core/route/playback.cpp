// The route window's logic: its route and lists, the selected line, the playback buttons and
// the once-a-minute playback tick that beacons the current waypoint.
#include "core/route/playback.h"

#include "core/geo/coordinates.h"
#include "core/route/beacon_texts.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace velmora {

namespace {

// Counters are 16-bit; a step past either end stays at the end.
std::int16_t step(std::int16_t value, int by) {
    // The sum is done in int before clamping, so 32767 + 1 stays 32767 instead of wrapping.
    return static_cast<std::int16_t>(std::clamp<int>(value + by,
                                                     std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

// The order of the waypoints is reversed, and each leg keeps its length. New entry i takes
// old[count - i]'s timeFromLast, which is the time of the leg between the same two places. With A,
// B, C and times 0, 5, 7, the result is C, B, A with times 0, 7, 5.
Route reversed(const Route& route) {
    Route result = route; // latText and lonText stay where they are
    const auto& old = route.entries;
    const std::size_t count = static_cast<std::size_t>(route.count);
    for (std::size_t i = 0; i < count; ++i) {
        WayPointRecord& entry = result.entries[i];
        const WayPointRecord& from = old[count - 1 - i];
        entry.destinationName = from.destinationName;
        entry.decimalLat = from.decimalLat;
        entry.decimalLon = from.decimalLon;
        entry.timeFromLast = i == 0 ? 0 : old[count - i].timeFromLast;
    }
    return result;
}

} // namespace

Playback::Playback(const Clock& clock, AgwSender& sender, const Settings& settings,
                   DateTimeFormatter formatDateTime)
    : clock_(clock), sender_(sender), settings_(settings),
      formatDateTime_(std::move(formatDateTime)) {}

void Playback::populateList1() {
    listing_ = buildRouteListing(route_.route(), clock_.now(), formatDateTime_);
    // Resetting to -1 first means an empty listing ends up with no selection rather than a stale
    // one.
    selectedLine_ = -1;
    selectLine(0);
}

void Playback::selectLine(int index) {
    // An index out of range is ignored and the selection is left as it was.
    if (index >= 0 && static_cast<std::size_t>(index) < listing_.list1.size()) {
        selectedLine_ = index;
    }
}

void Playback::play() {
    timerInterval_ = kPlaybackTickMilliseconds;
    resetPosition();
    // The first tick also beacons the position, because resetPosition sets the countdown to 0 and
    // the tick takes it below 1.
    statusCounter_ = 10; // the first tick sends the status text
    setButtons(false);
}

void Playback::stop() {
    timerInterval_ = 0;
    resetPosition();
    setButtons(true);
}

void Playback::pause() {
    // Pausing only switches the timer; the buttons stay as they are, so Play remains disabled.
    timerInterval_ = timerInterval_ == kPlaybackTickMilliseconds ? 0 : kPlaybackTickMilliseconds;
}

void Playback::reverse() {
    // Reverse stays disabled until stop() re-enables the buttons.
    reverseEnabled_ = false;
    route_.replace(reversed(route_.route()));
    populateList1();
}

std::string Playback::hereQuestionTitle() const {
    return getDestinationName(selectedLine_).value_or("");
}

void Playback::here() {
    if (selectedLine_ < 0) {
        return;
    }
    currentWayPoint_ = static_cast<std::int16_t>(selectedLine_);
    selectLine(currentWayPoint_);
    // The wait for the next leg is counted from the moment of the jump.
    minutesAtCurrent_ = 0;
}

void Playback::tick() {
    if (timerInterval_ == 0) {
        return;
    }
    // Checked before advance(), which indexes the last waypoint.
    if (route_.wayCount() < 1) {
        stop(); // nothing to report
        return;
    }
    beaconCountdown_ = step(beaconCountdown_, -1);
    // The counters step before advance(), so this minute counts toward the leg. With a next
    // timeFromLast of 5, the fifth tick moves on.
    minutesAtCurrent_ = step(minutesAtCurrent_, 1);
    statusCounter_ = step(statusCounter_, 1);
    const bool atEnd = advance();
    const WayPointRecord& current =
        route_.route().entries[static_cast<std::size_t>(currentWayPoint_)];
    const LocalDateTime now = clock_.now();
    lastSentence_ = convertLatANDLontoGPGGA(
        convertDecimaltoLatORLon(current.decimalLat, true, false),
        convertDecimaltoLatORLon(current.decimalLon, false, false), clock_.utcNow());
    // An interval of 0 or less makes the countdown fall below 1 on every tick, so every tick
    // beacons. The end of the route always beacons before the stop.
    if (beaconCountdown_ < 1 || atEnd) {
        beaconCountdown_ = beaconIntervalMinutes(settings_.beaconInterval);
        sender_.SendAGW(lastSentence_);
    }
    // After a reset to 0 the counter must climb to 11, so the status text goes out every 11 ticks.
    if (statusCounter_ > 10) {
        statusCounter_ = 0;
        sender_.SendAGW(playbackStatusText(now, settings_.beaconComment));
    }
    if (atEnd) {
        stop();
    }
}

void Playback::resetPosition() {
    selectLine(0);
    currentWayPoint_ = 0;
    beaconCountdown_ = 0;
    minutesAtCurrent_ = 0;
}

// tick() guarantees at least one waypoint, so `last` is never negative.
bool Playback::advance() {
    const std::int16_t last = static_cast<std::int16_t>(route_.wayCount() - 1);
    // A shorter route handed over during playback: report its destination.
    currentWayPoint_ = std::clamp<std::int16_t>(currentWayPoint_, 0, last);
    if (currentWayPoint_ == last) {
        return true;
    }
    const auto& next = route_.route().entries[static_cast<std::size_t>(currentWayPoint_ + 1)];
    // Moves at most one waypoint per tick, even when the next leg's time is 0.
    if (minutesAtCurrent_ >= next.timeFromLast) {
        ++currentWayPoint_;
        selectLine(currentWayPoint_);
        minutesAtCurrent_ = 0;
    }
    return false;
}

void Playback::setButtons(bool stopped) {
    playEnabled_ = stopped;
    reverseEnabled_ = stopped;
    stopEnabled_ = !stopped;
    pauseEnabled_ = !stopped;
    hereEnabled_ = !stopped;
}

} // namespace velmora
