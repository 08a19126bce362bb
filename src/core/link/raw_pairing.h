// Pairing the engine's raw frames ("K") with the monitor frames ("U") it sends for the same
// heard frame, so that reception learns the true heard path that the monitor text leaves out.
#pragma once

#include "core/link/agw_frame.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// What a monitor text says about its frame: source, destination and information field.
struct MonitorAddresses {
    std::string_view source;
    std::string_view destination;
    std::string_view info;
};

// Reads " 1:Fm SRC To DEST Via ... \r" + info + "\r" (a closing NUL allowed). Nothing when the
// text has no "Fm ", no " To " or no CR.
[[nodiscard]] std::optional<MonitorAddresses> readMonitorAddresses(std::string_view monitor);

class RawFramePairing {
public:
    // Keeps a "K" frame's AX.25 frame until its monitor frame comes; unreadable ones are dropped.
    void addRaw(const AgwFrame& raw);

    // For a "U" frame: the heard path of its raw twin (same port, source, destination and
    // information field), taken out together with every older raw frame of that port, which
    // can no longer meet their twins. Nothing when no raw frame matches: a lost raw frame
    // leaves the waiting ones alone, and an extra one is matched by nobody.
    std::optional<std::string> takeHeardPath(const AgwFrame& monitor);

    void clear() { waiting_.clear(); }
    std::size_t waiting() const { return waiting_.size(); }

    // Raw frames kept at most; the oldest goes first.
    static constexpr std::size_t kMaxWaiting = 32;

private:
    struct Raw {
        std::uint8_t port = 0;
        std::string source;
        std::string destination;
        std::string info;
        std::string path;
    };
    std::deque<Raw> waiting_;
};

} // namespace velmora
