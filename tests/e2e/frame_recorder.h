// Collects the frames a link hands out, so that end-to-end tests can wait for and pick them.
#pragma once

#include "core/link/agw_frame.h"

#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

namespace velmora::e2e {

// The information of a packet the tests play to learn what the engine has reported so far: a
// frame carrying it is the tests' own, kept apart from the traffic they check.
inline constexpr const char* kProbeText = "Velmora test probe";

inline bool isProbe(const AgwFrame& frame) {
    return frame.data.find(kProbeText) != std::string::npos;
}

class FrameRecorder {
public:
    explicit FrameRecorder(int waitMs) : waitMs_(waitMs) {}

    void record(const AgwFrame& frame) { (isProbe(frame) ? probes_ : frames_).push_back(frame); }

    // How many probe frames of `kind` have arrived.
    std::size_t probesOfKind(char kind) const {
        return static_cast<std::size_t>(std::count_if(
            probes_.begin(), probes_.end(), [kind](const AgwFrame& f) { return f.kind == kind; }));
    }

    std::vector<AgwFrame> ofKind(char kind) const {
        std::vector<AgwFrame> found;
        for (const AgwFrame& f : frames_) {
            if (f.kind == kind) {
                found.push_back(f);
            }
        }
        return found;
    }

    // Lets the event loop run until `count` frames of `kind` have arrived, or the wait ends.
    bool waitFor(char kind, std::size_t count) const {
        return QTest::qWaitFor([&] { return ofKind(kind).size() >= count; }, waitMs_);
    }

private:
    int waitMs_;
    std::vector<AgwFrame> frames_;
    std::vector<AgwFrame> probes_;
};

// Lets the event loop run until `read()` gives a list that is not empty (the engine's transmitted
// frames, say), or the wait ends; the last list it gave.
template <typename Read> auto waitForSome(Read read, int waitMs) {
    decltype(read()) list;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            list = read();
            return !list.empty();
        },
        waitMs));
    return list;
}

// The information field of a monitor text: between the header line's CR and the closing CR.
inline std::string monitoredInfo(const std::string& data) {
    const std::size_t start = data.find('\r');
    const std::size_t end = data.rfind('\r');
    return start == std::string::npos || end <= start ? ""
                                                      : data.substr(start + 1, end - start - 1);
}

} // namespace velmora::e2e
