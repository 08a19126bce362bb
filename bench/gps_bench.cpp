// Ten minutes of a GPS at 10 reports a second (simulated time), through the whole core path a
// report takes: the line splitter, the NMEA or gpsd reader, the status text, the fix tracker,
// SmartBeaconing and, when it says so, the compressed position. Figures: the share of one core
// those 10 reports a second take, the time per report, the bytes the path holds at the end, and
// how many of them it gained from the end of the second minute to the end of the tenth (0 when
// nothing piles up; the first minutes may grow the line buffer once to the longest line).
// Bytes are counted by the global operator new and delete below.
#include "core/gps/compressed_position.h"
#include "core/gps/gps_fix_tracker.h"
#include "core/gps/gps_line_splitter.h"
#include "core/gps/gps_status.h"
#include "core/gps/gpsd_reader.h"
#include "core/gps/nmea_reader.h"
#include "core/gps/smart_beaconing.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <string>
#include <vector>

namespace {

// Bytes the program holds through operator new: what the path keeps, not what the allocator
// caches for reuse.
long long liveBytes = 0;

} // namespace

void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    liveBytes += static_cast<long long>(malloc_usable_size(block));
    return block;
}

void operator delete(void* block) noexcept {
    if (block != nullptr) {
        liveBytes -= static_cast<long long>(malloc_usable_size(block));
        std::free(block);
    }
}

void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}

namespace velmora {
namespace {

constexpr int kReportsPerSecond = 10;
constexpr int kSeconds = 600;
constexpr int kReports = kReportsPerSecond * kSeconds;

// A drive: 20 m/s, a quarter turn every minute.
struct DrivePoint {
    double latitude;
    double longitude;
    double course;
    int tenths; // of a second since the start
};

std::vector<DrivePoint> drive() {
    std::vector<DrivePoint> points;
    double latitude = 48.1;
    double longitude = 11.5;
    for (int i = 0; i < kReports; ++i) {
        const double course = 90.0 * ((i / (60 * kReportsPerSecond)) % 4);
        const double metres = 20.0 / kReportsPerSecond;
        latitude += metres * std::cos(course * M_PI / 180.0) / 111320.0;
        longitude += metres * std::sin(course * M_PI / 180.0) / 74000.0;
        points.push_back({latitude, longitude, course, i});
    }
    return points;
}

std::string withChecksum(const std::string& body) {
    unsigned sum = 0;
    for (const char c : body) {
        sum ^= static_cast<unsigned char>(c);
    }
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

std::string nmeaAngle(double degrees, int degreeDigits) {
    const double magnitude = std::fabs(degrees);
    const int whole = static_cast<int>(magnitude);
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%07.4f", degreeDigits, whole, (magnitude - whole) * 60);
    return text;
}

// RMC and GGA for each report, as a receiver at 10 Hz writes them.
std::vector<std::string> nmeaChunks(const std::vector<DrivePoint>& points) {
    std::vector<std::string> chunks;
    for (const DrivePoint& p : points) {
        const int seconds = p.tenths / 10;
        char time[16];
        std::snprintf(time, sizeof time, "1200%02d.%d0", seconds % 60, p.tenths % 10);
        const std::string position =
            nmeaAngle(p.latitude, 2) + ",N," + nmeaAngle(p.longitude, 3) + ",E";
        char motion[32];
        std::snprintf(motion, sizeof motion, "38.9,%.1f", p.course);
        chunks.push_back(withChecksum("GNRMC," + std::string(time) + ",A," + position + "," +
                                      motion + ",131226,,,A") +
                         withChecksum("GNGGA," + std::string(time) + "," + position +
                                      ",1,09,0.9,520.0,M,47.0,M,,"));
    }
    return chunks;
}

// A TPV for each report and a SKY of 12 satellites once a second, as gpsd writes them.
std::vector<std::string> gpsdChunks(const std::vector<DrivePoint>& points) {
    std::vector<std::string> chunks;
    for (const DrivePoint& p : points) {
        char tpv[512];
        std::snprintf(tpv, sizeof tpv,
                      "{\"class\":\"TPV\",\"device\":\"/dev/ttyACM0\",\"mode\":3,"
                      "\"time\":\"2026-12-13T12:%02d:%02d.%d00Z\",\"ept\":0.005,\"lat\":%.9f,"
                      "\"lon\":%.9f,\"altHAE\":567.0,\"altMSL\":520.0,\"alt\":520.0,"
                      "\"track\":%.1f,\"speed\":20.0,\"climb\":0.0,\"eps\":0.5}\n",
                      p.tenths / 600, (p.tenths / 10) % 60, p.tenths % 10, p.latitude, p.longitude,
                      p.course);
        std::string chunk = tpv;
        if (p.tenths % 10 == 0) {
            chunk += "{\"class\":\"SKY\",\"device\":\"/dev/ttyACM0\",\"satellites\":[";
            for (int s = 1; s <= 12; ++s) {
                chunk += "{\"PRN\":" + std::to_string(s) +
                         ",\"el\":45.0,\"az\":120.0,\"ss\":38.0,\"used\":" +
                         (s <= 9 ? "true" : "false") + "}" + (s < 12 ? "," : "");
            }
            chunk += "]}\n";
        }
        chunks.push_back(std::move(chunk));
    }
    return chunks;
}

struct TenMinuteRun {
    double heldBytes = 0.0;   // held by the path at the end
    double growthBytes = 0.0; // gained from minute 2 to minute 10
    double beacons = 0.0;     // the beacons SmartBeaconing asked for
};

// Ten minutes through the core path.
template <typename Reader>
TenMinuteRun runTenMinutes(const std::vector<std::string>& chunks, Reader read) {
    using std::chrono::milliseconds;
    const long long before = liveBytes;
    GpsLineSplitter splitter;
    GpsStatus status;
    GpsFixTracker tracker(milliseconds(0));
    SmartBeaconScheduler beacons;
    std::string statusText;
    long long afterWarmUp = 0;
    double beaconsSent = 0.0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const milliseconds now(static_cast<long>(i) * 1000 / kReportsPerSecond);
        splitter.append(chunks[i]);
        while (const auto line = splitter.next()) {
            const GpsLineResult result = read(*line);
            if (result.verdict != GpsLineVerdict::Report) {
                continue;
            }
            status.update(result.report);
            const OwnPositionAnswer own = tracker.report(result.report, now);
            beacons.report(result.report);
            if (own.gps && beacons.poll(now)) {
                ++beaconsSent;
                benchmark::DoNotOptimize(compressedPosition(
                    {own.gps->latitude, own.gps->longitude, '/', '>', own.gps->courseDegrees,
                     own.gps->speedMetresPerSecond.value_or(0.0) / kMetresPerSecondPerKnot}));
            }
        }
        statusText = status.text();
        benchmark::DoNotOptimize(statusText);
        if (i + 1 == 120 * kReportsPerSecond) {
            afterWarmUp = liveBytes;
        }
    }
    return {static_cast<double>(liveBytes - before), static_cast<double>(liveBytes - afterWarmUp),
            beaconsSent};
}

template <typename Reader>
void runBenchmark(benchmark::State& state, const std::vector<std::string>& chunks, Reader read) {
    TenMinuteRun figures;
    for (auto _ : state) {
        const TenMinuteRun run = runTenMinutes(chunks, read);
        figures.heldBytes = std::max(figures.heldBytes, run.heldBytes);
        figures.growthBytes = std::max(figures.growthBytes, run.growthBytes);
        figures.beacons = run.beacons;
    }
    const auto iterations = static_cast<double>(state.iterations());
    // CPU time over ten simulated minutes: the share of one core.
    state.counters["core_share"] = benchmark::Counter(
        iterations * kSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["s_per_report"] = benchmark::Counter(
        iterations * kReports, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["held_bytes"] = figures.heldBytes;
    state.counters["growth_bytes"] = figures.growthBytes;
    state.counters["beacons"] = figures.beacons;
}

void BM_SerialNmeaTenMinutesAt10Hz(benchmark::State& state) {
    const std::vector<std::string> chunks = nmeaChunks(drive());
    runBenchmark(state, chunks, [](std::string_view line) { return readNmeaSentence(line); });
}
BENCHMARK(BM_SerialNmeaTenMinutesAt10Hz)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_GpsdTenMinutesAt10Hz(benchmark::State& state) {
    const std::vector<std::string> chunks = gpsdChunks(drive());
    runBenchmark(state, chunks, [](std::string_view line) { return readGpsdLine(line); });
}
BENCHMARK(BM_GpsdTenMinutesAt10Hz)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
} // namespace velmora
