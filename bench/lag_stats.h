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
    std::vector<double> lags; // how late each 50 ms tick came, in milliseconds
    double seconds = 0;       // from the first frame received to the end
};

// Runs the event loop with a 50 ms tick until `finished` says so (given the milliseconds since
// the first frame), recording how late each tick came once `received` is above 0.
inline LagRun measureEventLoopLag(const std::size_t& received,
                                  const std::function<bool(qint64)>& finished) {
    LagRun run;
    QElapsedTimer sinceTick;
    QElapsedTimer total;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (received > 0) {
            run.lags.push_back(static_cast<double>(sinceTick.nsecsElapsed()) / 1e6 - 50.0);
        } else {
            total.restart();
        }
        sinceTick.restart();
        if (finished(total.elapsed())) {
            QApplication::quit();
        }
    });
    sinceTick.start();
    total.start();
    tick.start(50);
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
