// The Traffic window under a flood: 100,000 frames made into lines and shown, as the program does
// it (one line per frame, one view update per batch).
#include "core/station/traffic_log.h"
#include "gui/lists/traffic_window.h"

#include <QApplication>
#include <QListView>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Builds count frames of kind 'U' in monitor-text form, each distinct through its index. The
// sender SSID cycles through 16 values and the latitude minutes through 80, and Len= holds the
// info's own length. For example, i=95 gives AB1CD-15 and "!5130.25N". Each text ends with "\r"
// and one NUL byte.
std::vector<AgwFrame> floodOfFrames(int count) {
    std::vector<AgwFrame> frames(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string info =
            "!5130." + std::to_string(10 + i % 80) + "N/00007.45W-Flood " + std::to_string(i);
        AgwFrame& frame = frames[static_cast<std::size_t>(i)];
        frame.kind = 'U';
        frame.data = " 1:Fm AB1CD-" + std::to_string(i % 16) +
                     " To APRS Via WIDE1-1,WIDE2-1 <UI pid=F0 Len=" + std::to_string(info.size()) +
                     " PF=0 >[20:51:59]\r" + info + "\r" + std::string(1, '\0');
    }
    return frames;
}

void BM_HundredThousandFramesIntoTheTrafficWindow(benchmark::State& state) {
    // Frames are built once, outside the timed loop, so timing covers only line making, adding and
    // showing.
    const std::vector<AgwFrame> frames = floodOfFrames(100000);
    const LocalDateTime now{2026, 12, 13, 14, 3, 22};
    TrafficModel model;
    TrafficWindow window(model);
    window.resize(900, 600);
    // The window is shown before timing so that processEvents in the loop has a visible view to
    // repaint.
    window.show();
    for (auto _ : state) {
        for (const AgwFrame& frame : frames) {
            // Frames for which trafficLine gives no line are skipped and add nothing to the model.
            if (auto line = trafficLine(frame, now)) {
                model.addLine(std::move(*line));
            }
        }
        model.flush();
        QApplication::processEvents(); // the view's repaint
    }
    // Rate counter: frames times iterations over elapsed time. For example, 100,000 frames over 2
    // iterations in 0.5 s gives 400,000 frames_per_s.
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames.size()) *
                                                            static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HundredThousandFramesIntoTheTrafficWindow)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
