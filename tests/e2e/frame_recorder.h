// Collects the frames a link hands out, so that end-to-end tests can wait for and pick them.
#pragma once

#include "core/link/agw_frame.h"

#include <QTest>
#include <string>
#include <vector>

namespace velmora::e2e {

class FrameRecorder {
public:
    explicit FrameRecorder(int waitMs) : waitMs_(waitMs) {}

    void record(const AgwFrame& frame) { frames_.push_back(frame); }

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
