// Where a map view draws its station labels so that none covers another: each label keeps its
// place beside its marker when that place is free, moves nearby when it is not, and is hidden
// and counted in a "+N" badge when the crowd leaves it no room. Everything is in view pixels.
#pragma once

#include "core/geo/map_scale.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace velmora {

// The size of label text in view pixels. The defaults are a StationLabel's at zoom 1: 100 map
// units a character wide and 200 high.
struct LabelMetrics {
    double charWidth = 100.0 / kTwipsPerPixel;
    double height = 200.0 / kTwipsPerPixel;
};

// The width of a box holding `characters` characters.
[[nodiscard]] double labelWidth(std::size_t characters, const LabelMetrics& metrics);

// One label to lay out: its marker's point and its box's size. By default the box's top-left
// corner is at the marker and the box extends right and down.
struct LabelRequest {
    double anchorX = 0;
    double anchorY = 0;
    double width = 0;
    double height = 0;
};

// Distances are in label heights (LabelMetrics::height), so they follow the zoom.
struct LabelLayoutOptions {
    LabelMetrics metrics;     // the size of the badges' text
    double maxShift = 3;      // how far from its marker a moved label may go
    double ringStep = 1;      // the distance between the rings of places a label tries
    double groupRadius = 4;   // how near a shown label a hidden one must be to be counted with it
    double maxBadgeShift = 6; // how far from its group a badge may go
    // When both are above 0, moved labels and badges stay within (0, 0)-(viewWidth, viewHeight);
    // a label's own place beside its marker is kept even when it reaches past the edge.
    double viewWidth = 0;
    double viewHeight = 0;
};

struct LabelPlacement {
    bool shown = false;
    bool moved = false; // shown away from its marker: draw a leader line from the marker to it
    double x = 0;       // the box's top-left corner, when shown
    double y = 0;
};

// "+N" drawn over a box of the label metrics' height and the width of its text.
struct CountBadge {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::vector<std::size_t> hiddenLabels; // the indices of the labels it counts

    [[nodiscard]] std::size_t count() const { return hiddenLabels.size(); }
};

struct LabelLayout {
    std::vector<LabelPlacement> placements; // one for each request, in the requests' order
    std::vector<CountBadge> badges;
    // Hidden labels that no badge counts: their group's badge found no free place, and no other
    // badge within groupRadius + maxBadgeShift had room to widen for their count.
    std::vector<std::size_t> uncounted;
};

// Lays out `labels`, given in drawing order (the last is on top). No two shown boxes, labels and
// badges, overlap; touching is allowed. The last label is placed first, then the others back
// to the first. Each keeps its own place when that is free, or else takes the first free place
// round its marker: at the marker's other corners (left, above, left and above), then beside
// its sides, then the same on rings every ringStep out to maxShift. A label with no free place
// is hidden and counted with the nearest shown label whose marker is within groupRadius, or
// else with the nearest hidden one within groupRadius that started a group of its own. Each
// group's badge goes to the first free place beside the group's label (right, left, below,
// above, the corners, then rings out to maxBadgeShift) or round the starting marker; groups
// that count more are placed first. A group whose badge finds no place adds its count to the
// nearest badge that can widen for it, or else its labels are listed in `uncounted`.
[[nodiscard]] LabelLayout layOutLabels(std::span<const LabelRequest> labels,
                                       const LabelLayoutOptions& options = {});

// The label at (x, y): a shown label's box, or the square of `markerRadius` round any label's
// marker (a hidden label's station is still drawn). The latest in drawing order wins.
[[nodiscard]] std::optional<std::size_t> labelAt(const LabelLayout& layout,
                                                 std::span<const LabelRequest> labels, double x,
                                                 double y, double markerRadius = 4);

} // namespace velmora
