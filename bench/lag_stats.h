// The event-loop lag a GUI benchmark measures while frames arrive, summed up.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <functional>
#include <time.h>
#include <vector>

namespace velmora {

// The value below which the fraction `p` of `values` lies (0 for none).
inline double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

struct LagRun {
    std::vector<double> lags; // how late each 50 ms tick came against its schedule, in ms
    // The main thread's CPU time between two ticks, in ms: a stall of its own making, where a
    // late tick may also be the machine's other work.
    std::vector<double> tickCpu;
    double seconds = 0; // from the first frame received to the end
};

// When each tick of a precise timer is due: one period after the last due time, or, once the
// timer has missed a whole period (the event loop was stalled), one period after the late tick,
// as the timer itself then starts its schedule anew.
class TickSchedule {
public:
    explicit TickSchedule(double periodMs) : periodMs_(periodMs), dueMs_(periodMs) {}
    // How late a tick seen at `nowMs` (since the timer started) came; moves on to the next.
    double lateness(double nowMs) {
        const double late = nowMs - dueMs_;
        dueMs_ = (late < periodMs_ ? dueMs_ : nowMs) + periodMs_;
        return late;
    }

private:
    double periodMs_;
    double dueMs_;
};

inline double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Runs the event loop with a 50 ms tick until `finished` says so (given the milliseconds since
// the first frame), recording how late each tick came once `received` is above 0.
inline LagRun measureEventLoopLag(const std::size_t& received,
                                  const std::function<bool(qint64)>& finished) {
    constexpr int kPeriodMs = 50;
    LagRun run;
    QElapsedTimer sinceStart;
    QElapsedTimer total;
    TickSchedule schedule(kPeriodMs);
    double cpuAtLastTick = threadCpuMs();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double late = schedule.lateness(static_cast<double>(sinceStart.nsecsElapsed()) / 1e6);
        const double cpu = threadCpuMs();
        if (received > 0) {
            run.lags.push_back(late);
            run.tickCpu.push_back(cpu - cpuAtLastTick);
        } else {
            total.restart();
        }
        cpuAtLastTick = cpu;
        if (finished(total.elapsed())) {
            QApplication::quit();
        }
    });
    total.start();
    tick.start(kPeriodMs);
    sinceStart.start();
    QApplication::exec();
    run.seconds = static_cast<double>(total.elapsed()) / 1000.0;
    return run;
}

inline void countLags(benchmark::State& state, const LagRun& run) {
    const std::vector<double>& lags = run.lags;
    state.counters["lag_median_ms"] = percentile(lags, 0.5);
    state.counters["lag_p95_ms"] = percentile(lags, 0.95);
    state.counters["lag_max_ms"] = lags.empty() ? 0 : *std::max_element(lags.begin(), lags.end());
    state.counters["tick_cpu_max_ms"] =
        run.tickCpu.empty() ? 0 : *std::max_element(run.tickCpu.begin(), run.tickCpu.end());
}

} // namespace velmora
