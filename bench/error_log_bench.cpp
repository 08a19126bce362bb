// The error log under a flood of malformed frames: how many bytes it holds on disk after the
// flood (velmora.err and velmora.err.1), and how fast records were written. One iteration of
// range(0) seconds; range(1) is the size of each frame's data.
#include "core/app/clock.h"
#include "core/app/error_log.h"
#include "core/station/reception_handler.h"
#include "reception_rig.h"
#include "support/monitor_texts.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace velmora {
namespace {

// Counts the bytes it passes on to the file.
class CountingLog : public ErrorLog {
public:
    explicit CountingLog(const std::filesystem::path& file) : file_(file) {}
    void append(const std::string& record) override {
        bytes += record.size();
        file_.append(record);
    }
    std::uintmax_t bytes = 0;

private:
    FileErrorLog file_;
};

std::uintmax_t sizeOf(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

void BM_MalformedFrameFlood(benchmark::State& state) {
    const auto seconds = std::chrono::seconds(state.range(0));
    const auto size = static_cast<std::size_t>(state.range(1));
    const auto home = std::filesystem::temp_directory_path() / "velmora-error-log-bench";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const auto log = home / kErrorLogFileName;

    CountingLog errors(log);
    ReceptionRig rig(errors);
    ReceptionHandler& handler = rig.handler;
    // A position too short to cut ("!5130.1"): the decoder records a failure with the whole
    // frame, padded to `size` bytes after the information field.
    AgwFrame frame = testing::monitorFrame("AB1CD-9", "WIDE1-1*", "!5130.1");
    frame.data.insert(frame.data.size() - 1,
                      size > frame.data.size() ? size - frame.data.size() : 0, ' ');
    std::size_t frames = 0;
    for (auto _ : state) {
        const auto end = std::chrono::steady_clock::now() + seconds;
        while (std::chrono::steady_clock::now() < end) {
            for (int i = 0; i < 100; ++i) {
                handler.handleFrame(frame);
            }
            frames += 100;
        }
    }
    state.counters["frame_bytes"] = static_cast<double>(frame.data.size());
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["records_MB"] = static_cast<double>(errors.bytes) / 1e6;
    state.counters["records_MB_per_s"] =
        static_cast<double>(errors.bytes) / 1e6 / static_cast<double>(state.range(0));
    state.counters["on_disk_MB"] =
        static_cast<double>(sizeOf(log) + sizeOf(home / "velmora.err.1")) / 1e6;
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_MalformedFrameFlood)
    ->Args({1, 200})
    ->Args({60, 200})
    ->Args({60, 8192})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
