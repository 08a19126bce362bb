// The event-loop lag a GUI benchmark measures while frames arrive, summed up.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <functional>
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
    double seconds = 0;       // from the first frame received to the end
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

// Runs the event loop with a 50 ms tick until `finished` says so (given the milliseconds since
// the first frame), recording how late each tick came once `received` is above 0.
inline LagRun measureEventLoopLag(const std::size_t& received,
                                  const std::function<bool(qint64)>& finished) {
    constexpr int kPeriodMs = 50;
    LagRun run;
    QElapsedTimer sinceStart;
    QElapsedTimer total;
    TickSchedule schedule(kPeriodMs);
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double late = schedule.lateness(static_cast<double>(sinceStart.nsecsElapsed()) / 1e6);
        if (received > 0) {
            run.lags.push_back(late);
        } else {
            total.restart();
        }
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

inline void countLags(benchmark::State& state, const std::vector<double>& lags) {
    state.counters["lag_median_ms"] = percentile(lags, 0.5);
    state.counters["lag_p95_ms"] = percentile(lags, 0.95);
    state.counters["lag_max_ms"] = lags.empty() ? 0 : *std::max_element(lags.begin(), lags.end());
}

} // namespace velmora
