// Waits on the engine's reports by playing a probe packet after what came before it: the engine
// decodes its input in order, so once the probe's frames have arrived, everything played before
// it has arrived too. Played right after connecting, the probe shows that the engine has read
// the client's monitoring requests, which it reads only after answering the earlier ones.
#pragma once

#include "direwolf_harness.h"
#include "frame_recorder.h"

#include <QElapsedTimer>
#include <QTest>
#include <string>

namespace velmora::e2e {

// The probe as the station "PROBE" sends it: a status report, which puts no one on a map.
inline std::string probePacket() {
    return std::string("PROBE>APRS:>") + kProbeText;
}

// Plays the probe, again every few seconds while it is not heard, until `heard()` says it
// came back, or `waitMs` ends.
template <typename Heard> bool playProbeUntil(DirewolfEngine& engine, Heard heard, int waitMs) {
    constexpr int kReplayMs = 3000; // a probe played before monitoring began is never reported
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < waitMs) {
        engine.play({probePacket()});
        if (QTest::qWaitFor(heard, kReplayMs)) {
            return true;
        }
    }
    return false;
}

// Plays the probe until `frames` has its monitor text and, with `raw`, its raw frame too.
inline bool playProbeUntilHeard(DirewolfEngine& engine, const FrameRecorder& frames, int waitMs,
                                bool raw = true) {
    const std::size_t monitored = frames.probesOfKind('U');
    const std::size_t rawFrames = frames.probesOfKind('K');
    return playProbeUntil(
        engine,
        [&] {
            return frames.probesOfKind('U') > monitored &&
                   (!raw || frames.probesOfKind('K') > rawFrames);
        },
        waitMs);
}

} // namespace velmora::e2e
