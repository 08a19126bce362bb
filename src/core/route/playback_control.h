// What remote commands may do to the route window's playback: the same buttons a user presses.
// Playback implements it; the route window hands it to the reception handler while it is open.
#pragma once

#include <optional>
#include <string>

namespace velmora {

// Play enabled means stopped; Play disabled
// means playing or paused; a timer interval of 0 with Play disabled means paused.
class PlaybackControl {
public:
    virtual ~PlaybackControl() = default;

    virtual bool isPlayEnabled() const = 0;    // Command3
    virtual bool isPauseEnabled() const = 0;   // Command6
    virtual bool isReverseEnabled() const = 0; // Command5

    // Exactly what a click on the button does.
    virtual void play() = 0;    // Command3
    virtual void stop() = 0;    // Command4
    virtual void reverse() = 0; // Command5

    // The playback timer (Timer1) interval in milliseconds; 0 holds the playback.
    virtual int timerInterval() const = 0;
    virtual void setTimerInterval(int milliseconds) = 0;

    // The index of the selected line of the waypoint list (List1), -1 when none is selected.
    virtual int selectedLineIndex() const = 0;
    // The name of the waypoint at `index`; nullopt when the route has no such waypoint.
    virtual std::optional<std::string> getDestinationName(int index) const = 0;
};

} // namespace velmora
