// When each packet of a traffic file is heard: at the file's times, faster, or at once, once or
// over and over.
#pragma once

#include "core/replay/traffic_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

class TrafficPlayer {
public:
    // `speed` divides the file's times; 0 plays every packet at once. A loop starts again one
    // second (of the file's time) after its last packet.
    TrafficPlayer(std::vector<TrafficEntry> entries, double speed, bool loop);

    bool fast() const { return speed_ <= 0; }

    // Seconds from the start of the play at which the next packet is heard; nothing once the
    // file is played (never when looping a file with packets).
    std::optional<double> nextDue() const;
    const TrafficEntry& next() const { return entries_[index_]; }
    void advance();
    std::uint64_t passes() const { return pass_; } // whole plays of the file so far

private:
    std::vector<TrafficEntry> entries_;
    double speed_;
    bool loop_;
    std::size_t index_ = 0;
    std::uint64_t pass_ = 0;
};

// --speed's range: a second of the file lasts at most 11.6 days, a year of it over 31 s.
inline constexpr double kReplayMinSpeed = 1e-6;
inline constexpr double kReplayMaxSpeed = 1e6;

// velmora-replay's command line.
struct ReplayOptions {
    enum class Action { Run, Help, Version, Bad };
    Action action = Action::Run;
    std::string error; // when bad
    std::string file;
    std::string address = "127.0.0.1";
    unsigned port = 8000;
    double speed = 1; // 0: as fast as possible, else from kReplayMinSpeed to kReplayMaxSpeed
    bool loop = false;
    bool quiet = false;
    // --aprs-is PORT: an APRS-IS server on that port instead of the AGW engine.
    std::optional<unsigned> aprsIsPort;
};

[[nodiscard]] ReplayOptions parseReplayOptions(const std::vector<std::string>& args);
std::string replayUsage();

} // namespace velmora
