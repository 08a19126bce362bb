// A route window stand-in for the remote-control tests: button states and a route of names.
#pragma once

#include "core/messaging/playback_control.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace velmora::testing {

// Starts stopped with Play and Reverse enabled. Play selects the first waypoint and starts the
// timer; Stop and Reverse change the buttons roughly as the route window does. Every action
// is logged.
class FakePlayback : public PlaybackControl {
public:
    bool playEnabled = true;
    bool pauseEnabled = false;
    bool reverseEnabled = true;
    int interval = 0;
    int selected = -1;
    std::vector<std::string> route{"Home", "Bridge", "Harbour"};
    std::vector<std::string> actions;

    bool isPlayEnabled() const override { return playEnabled; }
    bool isPauseEnabled() const override { return pauseEnabled; }
    bool isReverseEnabled() const override { return reverseEnabled; }

    void play() override {
        actions.push_back("play");
        playEnabled = false;
        pauseEnabled = true;
        reverseEnabled = false;
        interval = 60000;
        selected = 0;
    }
    void stop() override {
        actions.push_back("stop");
        playEnabled = true;
        pauseEnabled = false;
        reverseEnabled = true;
        interval = 0;
    }
    void reverse() override {
        actions.push_back("reverse");
        std::reverse(route.begin(), route.end());
        reverseEnabled = false;
    }

    int timerInterval() const override { return interval; }
    void setTimerInterval(int milliseconds) override {
        actions.push_back("interval " + std::to_string(milliseconds));
        interval = milliseconds;
    }

    int selectedLineIndex() const override { return selected; }
    std::optional<std::string> getDestinationName(int index) const override {
        if (index < 0 || index >= static_cast<int>(route.size())) {
            return std::nullopt;
        }
        return route[static_cast<std::size_t>(index)];
    }
};

} // namespace velmora::testing
