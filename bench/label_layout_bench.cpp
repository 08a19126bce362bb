// Laying out a full map view's station labels: 1001 labels in a 1600 x 1000 view, a city of 300
// within 50 pixels of its centre, a town of 100 within 25 and the rest spread at random.
#include "core/geo/label_layout.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace velmora {
namespace {

constexpr double kViewWidth = 1600;
constexpr double kViewHeight = 1000;

// Builds label requests at chosen points from one generator seeded with 1001, so every run lays
// out the same 1001 labels in the same order.
class LabelScatter {
public:
    void crowd(std::size_t count, double x, double y, double radius) {
        std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi);
        std::uniform_real_distribution<double> area(0, 1);
        for (std::size_t i = 0; i < count; ++i) {
            const double a = angle(random_);
            // Taking the square root spreads points evenly over the disc's area: a draw of 0.25
            // gives half the radius, so a quarter of the labels fall within half of it, as the
            // area does.
            const double r = radius * std::sqrt(area(random_));
            add(x + r * std::cos(a), y + r * std::sin(a));
        }
    }

    void spread(std::size_t count) {
        std::uniform_real_distribution<double> x(0, kViewWidth);
        std::uniform_real_distribution<double> y(0, kViewHeight);
        for (std::size_t i = 0; i < count; ++i) {
            add(x(random_), y(random_));
        }
    }

    std::vector<LabelRequest> shuffled() {
        // Shuffles the stored labels in place and returns a copy, so the requests no longer come
        // crowd by crowd.
        std::shuffle(labels_.begin(), labels_.end(), random_);
        return labels_;
    }

private:
    void add(double x, double y) {
        std::uniform_int_distribution<std::size_t> callsignLength(3, 9);
        // Each label gets the width of a callsign of 3 to 9 characters, inclusive, and the
        // metrics' line height.
        labels_.push_back({x, y, labelWidth(callsignLength(random_), metrics_), metrics_.height});
    }

    std::mt19937 random_{1001};
    LabelMetrics metrics_;
    std::vector<LabelRequest> labels_;
};

void BM_layOutLabels(benchmark::State& state) {
    LabelScatter scatter;
    scatter.crowd(300, 800, 500, 50);
    scatter.crowd(100, 300, 250, 25);
    // 300 + 100 + 601 gives the 1001 labels.
    scatter.spread(601);
    const std::vector<LabelRequest> labels = scatter.shuffled();
    LabelLayoutOptions options;
    options.viewWidth = kViewWidth;
    options.viewHeight = kViewHeight;

    std::size_t shown = 0;
    std::size_t badges = 0;
    for (auto _ : state) {
        const LabelLayout layout = layOutLabels(labels, options);
        // Shown and badge counts are kept from the last iteration only; every iteration lays out
        // the same input.
        shown = static_cast<std::size_t>(
            std::count_if(layout.placements.begin(), layout.placements.end(),
                          [](const LabelPlacement& placement) { return placement.shown; }));
        badges = layout.badges.size();
        benchmark::DoNotOptimize(layout.placements.data());
    }
    state.counters["shown"] = static_cast<double>(shown);
    state.counters["badges"] = static_cast<double>(badges);
    // Counts each label once per iteration, so the reported rate is labels laid out per second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(labels.size()));
}
BENCHMARK(BM_layOutLabels)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
