// The route window's logic: its route and lists, the selected line, the playback buttons and
// the once-a-minute playback tick that beacons the current waypoint.
#pragma once

#include "core/app/agw_sender.h"
#include "core/app/clock.h"
#include "core/app/settings.h"
#include "core/route/playback_control.h"
#include "core/route/route_holder.h"
#include "core/route/route_listing.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

inline constexpr int kPlaybackTickMilliseconds = 60000;
inline constexpr const char* kHereQuestion = "Is this your current position  ?";

// States: stopped (Play enabled, timer 0), playing (Play disabled, timer 60000), paused (Play
// disabled, timer 0). The window shows what this holds after every call and runs tick()
// every timerInterval() milliseconds while that is not 0.
class Playback : public PlaybackControl {
public:
    // The beacon interval and comment are read from `settings` when they are sent.
    Playback(const Clock& clock, AgwSender& sender, const Settings& settings,
             DateTimeFormatter formatDateTime = formatGeneralDateTime);

    // The route, filled through its setters; populateList1 then lists it.
    RouteHolder& route() { return route_; }
    const RouteHolder& route() const { return route_; }
    std::optional<std::string> getDestinationName(int index) const override {
        return route_.getDestinationName(index);
    }

    // Rebuilds the caption and both lists from the route, the arrival times counted from now,
    // and selects line 0.
    void populateList1();
    const RouteListing& listing() const { return listing_; }

    // The line selected in both lists (a click on either list selects the same index in the
    // other); -1 when the lists are empty.
    int selectedLineIndex() const override { return selectedLine_; }
    void selectLine(int index);

    bool isPlayEnabled() const override { return playEnabled_; }       // Command3
    bool isStopEnabled() const { return stopEnabled_; }                // Command4
    bool isPauseEnabled() const override { return pauseEnabled_; }     // Command6
    bool isReverseEnabled() const override { return reverseEnabled_; } // Command5
    bool isHereEnabled() const { return hereEnabled_; }                // Command7

    // The button actions, exactly as a click does them.
    void play() override;
    void stop() override;
    void pause();
    void reverse() override;
    // Here: the window asks kHereQuestion titled hereQuestionTitle() (Yes/No, No by default)
    // and calls here() on Yes; the line selected when the answer comes is taken.
    std::string hereQuestionTitle() const;
    void here();

    // Timer1: 60000 while playing, 0 while stopped or paused.
    int timerInterval() const override { return timerInterval_; }
    void setTimerInterval(int milliseconds) override { timerInterval_ = milliseconds; }
    // One minute of playback; nothing while the timer interval is 0.
    void tick();

    std::int16_t currentWayPoint() const { return currentWayPoint_; }
    const std::string& lastSentence() const { return lastSentence_; } // shown in Label9
    std::int16_t beaconCountdown() const { return beaconCountdown_; }
    std::int16_t minutesAtCurrent() const { return minutesAtCurrent_; }
    std::int16_t statusCounter() const { return statusCounter_; }

private:
    void resetPosition();
    bool advance(); // true when the current waypoint is the last
    void setButtons(bool stopped);

    const Clock& clock_;
    AgwSender& sender_;
    const Settings& settings_;
    DateTimeFormatter formatDateTime_;

    RouteHolder route_;
    RouteListing listing_;
    int selectedLine_ = -1;

    bool playEnabled_ = true;
    bool stopEnabled_ = false;
    bool pauseEnabled_ = false;
    bool reverseEnabled_ = true;
    bool hereEnabled_ = false;
    int timerInterval_ = 0;

    std::int16_t currentWayPoint_ = 0;
    std::string lastSentence_;
    std::int16_t beaconCountdown_ = 0;
    std::int16_t minutesAtCurrent_ = 0;
    std::int16_t statusCounter_ = 0;
};

} // namespace velmora
