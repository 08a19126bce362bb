// Station labels laid out on a map view: own places kept, crowds moved or counted, never an
// overlap; and which label is under the pointer.
#include "core/geo/label_layout.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Default metrics; every width and height in these tests comes from them, so the expected
// positions follow kMetrics.height.
const LabelMetrics kMetrics;

// The anchor is the marker point and the box's unmoved top-left corner. The width is labelWidth
// for the given number of characters.
LabelRequest callsignAt(double x, double y, std::size_t characters = 6) {
    return {x, y, labelWidth(characters, kMetrics), kMetrics.height};
}

// From the engine's own output, which the standard fixes, so every library draws the same.
double uniform(std::mt19937& random, double from, double to) {
    // Dividing by 2^32 maps the 32-bit draw into [0, 1), so the result never reaches `to`.
    return from + (to - from) * (static_cast<double>(random()) / 4294967296.0);
}

// The same seed always gives the same scene. Each label gets 3 + random() % 7, that is 3 to 9
// characters.
std::vector<LabelRequest> scattered(std::size_t count, double left, double top, double right,
                                    double bottom, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<LabelRequest> labels;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = uniform(random, left, right);
        const double y = uniform(random, top, bottom);
        // x, y and the length are drawn in that fixed order from one engine. Reordering the draws
        // changes every scene built from a seed.
        labels.push_back(callsignAt(x, y, 3 + random() % 7));
    }
    return labels;
}

// A drawn rectangle with a description used in failure messages.
struct ShownBox {
    double x, y, width, height;
    std::string what;
};

// Collects the shown labels at their placed corners with their requested sizes, then the badges.
// placements is indexed in step with labels, so it needs at least as many entries.
std::vector<ShownBox> shownBoxes(const LabelLayout& layout,
                                 const std::vector<LabelRequest>& labels) {
    std::vector<ShownBox> boxes;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const LabelPlacement& placement = layout.placements[i];
        if (placement.shown) {
            boxes.push_back({placement.x, placement.y, labels[i].width, labels[i].height,
                             "label " + std::to_string(i)});
        }
    }
    for (const CountBadge& badge : layout.badges) {
        boxes.push_back({badge.x, badge.y, badge.width, badge.height,
                         "badge +" + std::to_string(badge.count())});
    }
    return boxes;
}

// Boxes that only touch, give or take a rounding error, do not overlap.
bool overlap(const ShownBox& a, const ShownBox& b) {
    // With this tolerance, boxes sharing an edge whose coordinates differ only by rounding are not
    // counted as overlapping.
    constexpr double kRounding = 1e-9;
    return a.x + a.width - b.x > kRounding && b.x + b.width - a.x > kRounding &&
           a.y + a.height - b.y > kRounding && b.y + b.height - a.y > kRounding;
}

// How far a box is from a point, along the axis where it is farther.
double reachFrom(const LabelRequest& label, const LabelPlacement& placement) {
    // dx is 0 when the anchor lies within the box's horizontal span. Otherwise it is the gap to
    // the nearer side: a box spanning 90 to 100 gives 5 for an anchor at 105.
    const double dx =
        std::max({placement.x - label.anchorX, label.anchorX - (placement.x + label.width), 0.0});
    const double dy =
        std::max({placement.y - label.anchorY, label.anchorY - (placement.y + label.height), 0.0});
    return std::max(dx, dy);
}

// Checks every pair once, labels and badges alike, so a badge over a label fails too.
void expectNoOverlap(const LabelLayout& layout, const std::vector<LabelRequest>& labels) {
    const std::vector<ShownBox> boxes = shownBoxes(layout, labels);
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        for (std::size_t b = a + 1; b < boxes.size(); ++b) {
            EXPECT_FALSE(overlap(boxes[a], boxes[b])) << boxes[a].what << " and " << boxes[b].what;
        }
    }
}

// Each hidden label counted once, by a badge as wide as its text, or else listed as uncounted.
void expectHiddenLabelsAccountedFor(const LabelLayout& layout,
                                    const std::vector<LabelRequest>& labels) {
    // One counter per label, raised by every badge or uncounted entry that names it.
    std::vector<int> timesCounted(labels.size(), 0);
    for (const CountBadge& badge : layout.badges) {
        EXPECT_GT(badge.count(), 0U);
        EXPECT_DOUBLE_EQ(badge.width,
                         labelWidth(std::to_string(badge.count()).size() + 1, kMetrics));
        for (const std::size_t hidden : badge.hiddenLabels) {
            ++timesCounted[hidden];
        }
    }
    for (const std::size_t hidden : layout.uncounted) {
        ++timesCounted[hidden];
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // A shown label must be counted 0 times and a hidden one exactly once, so a label in two
        // badges also fails.
        EXPECT_EQ(timesCounted[i], layout.placements[i].shown ? 0 : 1) << "label " << i;
    }
}

void expectMovedLabelsNearTheirMarkers(const LabelLayout& layout,
                                       const std::vector<LabelRequest>& labels,
                                       const LabelLayoutOptions& options) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const LabelPlacement& placement = layout.placements[i];
        if (placement.moved) {
            // maxShift is measured in label heights, with a small slack for rounding.
            EXPECT_LE(reachFrom(labels[i], placement), options.maxShift * kMetrics.height + 1e-9)
                << "label " << i;
        }
    }
}

TEST(LabelLayout, UncrowdedLabelsKeepTheirOwnPlaces) {
    // The third sits exactly one label height below the first, so the two only touch.
    std::vector<LabelRequest> labels = {callsignAt(10, 10), callsignAt(300, 40, 9),
                                        callsignAt(10, 10 + kMetrics.height)};
    labels.push_back(callsignAt(labels[0].anchorX + labels[0].width, 10, 3)); // touching
    // Default options are used, so no view size applies.
    const LabelLayout layout = layOutLabels(labels);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const LabelPlacement& placement = layout.placements[i];
        EXPECT_TRUE(placement.shown);
        EXPECT_FALSE(placement.moved);
        EXPECT_EQ(placement.x, labels[i].anchorX);
        EXPECT_EQ(placement.y, labels[i].anchorY);
    }
    EXPECT_TRUE(layout.badges.empty());
}

// With two labels on one marker, the later one in the list is the topmost and keeps its place. The
// earlier one moves so that its right edge meets the marker: x = 100 − width, y unchanged.
TEST(LabelLayout, TheTopmostKeepsItsPlaceAndTheOtherMovesLeftOfTheMarker) {
    const std::vector<LabelRequest> labels = {callsignAt(100, 100), callsignAt(100, 100)};
    const LabelLayout layout = layOutLabels(labels);
    EXPECT_FALSE(layout.placements[1].moved);
    EXPECT_EQ(layout.placements[1].x, 100);
    EXPECT_TRUE(layout.placements[0].shown);
    EXPECT_TRUE(layout.placements[0].moved);
    EXPECT_DOUBLE_EQ(layout.placements[0].x, 100 - labels[0].width);
    EXPECT_EQ(layout.placements[0].y, 100);
}

// Anchors 10 units apart on one row, all at y = 300.
std::vector<LabelRequest> rowOfOverlapping(std::size_t count) {
    std::vector<LabelRequest> labels;
    for (std::size_t i = 0; i < count; ++i) {
        labels.push_back(callsignAt(200 + 10.0 * static_cast<double>(i), 300));
    }
    return labels;
}

// count identical requests, all on one marker.
std::vector<LabelRequest> onePoint(std::size_t count) {
    return std::vector<LabelRequest>(count, callsignAt(400, 400));
}

// 36 labels: 12 stepping in from the bottom-right corner of a 1600 × 1000 view, 12 long ones from
// the top-left, and 12 down the right edge at x = 1599, so their own places run past the view.
std::vector<LabelRequest> atTheCorners() {
    std::vector<LabelRequest> labels;
    for (int i = 0; i < 12; ++i) {
        labels.push_back(callsignAt(1598 - i, 998 - i));
        labels.push_back(callsignAt(i, i, 9));
        labels.push_back(callsignAt(1599, i));
    }
    return labels;
}

// Only the view size is set; every other option keeps its default.
LabelLayoutOptions viewOf(double width, double height) {
    LabelLayoutOptions options;
    options.viewWidth = width;
    options.viewHeight = height;
    return options;
}

struct CrowdedCase {
    std::string name;
    std::vector<LabelRequest> labels;
};

// For each crowd: one placement per request, no overlap, every hidden label in exactly one badge,
// none left uncounted in a view this size, and moved labels within maxShift. The last request is
// the topmost, so it must be shown in its own place. The empty case checks that no input gives an
// empty layout.
TEST(LabelLayout, CrowdsNeverOverlapAndEveryLabelIsShownOrCounted) {
    const LabelLayoutOptions options = viewOf(1600, 1000);
    const std::vector<CrowdedCase> cases = {
        {"two on one marker", onePoint(2)},
        {"a row", rowOfOverlapping(20)},
        {"fifty on one marker", onePoint(50)},
        {"at the view's corners", atTheCorners()},
        {"a city", scattered(300, 750, 450, 850, 550, 7)},
        {"none", {}},
    };
    for (const CrowdedCase& crowded : cases) {
        SCOPED_TRACE(crowded.name);
        const LabelLayout layout = layOutLabels(crowded.labels, options);
        ASSERT_EQ(layout.placements.size(), crowded.labels.size());
        expectNoOverlap(layout, crowded.labels);
        expectHiddenLabelsAccountedFor(layout, crowded.labels);
        EXPECT_TRUE(layout.uncounted.empty());
        expectMovedLabelsNearTheirMarkers(layout, crowded.labels, options);
        if (!crowded.labels.empty()) {
            EXPECT_TRUE(layout.placements.back().shown);
            EXPECT_FALSE(layout.placements.back().moved);
        }
    }
}

// Only moved labels and badges must fit the view, with 1e-9 slack for rounding. A label kept in
// its own place may still run past the edge. The corner scene must produce at least one badge, or
// the loop below would check nothing.
TEST(LabelLayout, MovedLabelsAndBadgesStayInTheView) {
    const std::vector<LabelRequest> labels = atTheCorners();
    const LabelLayout layout = layOutLabels(labels, viewOf(1600, 1000));
    const auto inView = [](double x, double y, double width, double height) {
        return x >= 0 && y >= 0 && x + width <= 1600 + 1e-9 && y + height <= 1000 + 1e-9;
    };
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const LabelPlacement& placement = layout.placements[i];
        if (placement.moved) {
            EXPECT_TRUE(inView(placement.x, placement.y, labels[i].width, labels[i].height))
                << "label " << i;
        }
    }
    EXPECT_FALSE(layout.badges.empty());
    for (const CountBadge& badge : layout.badges) {
        EXPECT_TRUE(inView(badge.x, badge.y, badge.width, badge.height));
    }
}

// Where badges find no room they join a neighbour, which widens for the longer count, or their
// labels are listed as uncounted.
TEST(LabelLayout, AViewTooFullForTheBadgesStillNeverOverlaps) {
    // 200 labels in a 160 × 96 view leave too little room for every badge, so uncounted labels are
    // allowed here; overlap and counting must still hold.
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U}) {
        SCOPED_TRACE(seed);
        const std::vector<LabelRequest> labels = scattered(200, 0, 0, 160, 96, seed);
        const LabelLayout layout = layOutLabels(labels, viewOf(160, 96));
        expectNoOverlap(layout, labels);
        expectHiddenLabelsAccountedFor(layout, labels);
    }
}

TEST(LabelAt, FindsTheTopmostBoxOrMarkerAtAPoint) {
    // The second keeps its place over the first's marker; the first moves left of it.
    const std::vector<LabelRequest> labels = {callsignAt(100, 100), callsignAt(102, 101)};
    const LabelLayout layout = layOutLabels(labels);
    // The probes rely on the first label having moved left, so the test stops if it has not.
    ASSERT_TRUE(layout.placements[0].moved);
    struct Probe {
        double x, y;
        std::optional<std::size_t> label;
    };
    const std::vector<Probe> probes = {
        {101, 100.5, 1},                                              // both markers
        {97, 99, 0},                                                  // the first's marker only
        {120, 108, 1},                                                // the second's box
        {layout.placements[0].x + 1, 110, 0},                         // the first's moved box
        {500, 500, std::nullopt},                                     // nothing
        {labels[1].anchorX + labels[1].width + 1, 101, std::nullopt}, // just past the box
    };
    for (const Probe& probe : probes) {
        // labelAt takes the requests as well as the layout because the box sizes are only in the
        // requests. Where several boxes or markers cover the point, it returns the topmost.
        EXPECT_EQ(labelAt(layout, labels, probe.x, probe.y), probe.label)
            << probe.x << ", " << probe.y;
    }
}

} // namespace
} // namespace velmora
