// The traffic log: one readable line for every frame the engine reports, heard or sent, kept in
// a bounded ring that a window drains in batches.
#pragma once

#include "core/app/clock.h"
#include "core/link/agw_frame.h"
#include "core/station/heard_through.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr std::size_t kTrafficLines = 10000;

// "14:03:22 RX 1 AB1CD-9>APRS,WIDE1-1 position 5130.12N 00007.45W | !5130.12N/00007.45W-Test":
// local time, RX for a frame heard ("U") or TX for one the engine sent ("T"), the radio port,
// source, destination and path, the decoded kind with the position for positions, then the
// information field with every control byte written as <0xNN>. Nullopt for other frames. A frame
// from the internet says IS instead, without a port: "14:03:22 IS AB1CD>APRS,TCPIP*,qAC,T2 ...".
std::optional<std::string> trafficLine(const AgwFrame& frame, const LocalDateTime& time,
                                       HeardThrough through = HeardThrough::Radio);

// Lines waiting to be shown and the lines shown, at most `capacity` of them, oldest first.
class TrafficBuffer {
public:
    explicit TrafficBuffer(std::size_t capacity = kTrafficLines) : capacity_(capacity) {}

    void add(std::string line);

    // Showing the waiting lines takes two steps, so that a view can be told of each: first the
    // oldest shown lines that make room go, then the waiting lines are appended. Waiting lines
    // that would scroll out at once are never shown.
    std::size_t overflow() const;
    void dropOverflow();
    std::size_t appendWaiting(); // how many were appended

    const std::deque<std::string>& lines() const { return lines_; }
    std::size_t waiting() const { return waiting_.size(); }

private:
    std::size_t capacity_;
    std::deque<std::string> lines_;
    std::deque<std::string> waiting_;
};

} // namespace velmora
