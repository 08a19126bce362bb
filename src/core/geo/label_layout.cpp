// Station labels laid out so that none covers another.
#include "core/geo/label_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace velmora {
namespace {

// Boxes are kept by their edges: a place beside another box gets that box's edge value itself,
// so touching boxes never overlap by a rounding error.
struct LabelRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

bool rectsOverlap(const LabelRect& a, const LabelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

LabelRect pointRect(double x, double y) {
    return {x, y, x, y};
}

LabelRect sizedRect(double x, double y, double width, double height) {
    return {x, y, x + width, y + height};
}

// A way out of a box, on the square of side 2 round its centre: (1, 1) is its lower right
// corner, (1, 0) the middle of its right side.
struct PlaceDirection {
    double dx;
    double dy;
};

constexpr std::size_t kDirections = 8;
using PlaceDirections = std::array<PlaceDirection, kDirections>;

// A label tries the marker's corners first (its own place, then left, above, left and above),
// then beside the marker's sides. Places between these showed no more labels in crowds.
constexpr PlaceDirections kLabelDirections = {
    {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

// A badge reads best after its label, else before it, below it or above it.
constexpr PlaceDirections kBadgeDirections = {
    {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};

// Exactly `from` at t = 0 and exactly `to` at t = 1.
double between(double from, double to, double t) {
    return (1 - t) * from + t * to;
}

// The box of the given size touching `around` on the side or corner `direction` points to.
LabelRect besideRect(const LabelRect& around, PlaceDirection direction, double width,
                     double height) {
    const double x = between(around.left, around.right, (1 + direction.dx) / 2);
    const double y = between(around.top, around.bottom, (1 + direction.dy) / 2);
    return {x - width * (1 - direction.dx) / 2, y - height * (1 - direction.dy) / 2,
            x + width * (1 + direction.dx) / 2, y + height * (1 + direction.dy) / 2};
}

LabelRect shiftedRect(const LabelRect& rect, double dx, double dy) {
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// Rectangles filed by the cells of a uniform grid they cross, for overlap and nearness queries.
// Whatever lies outside the grid's area is filed in its border cells.
class CellIndex {
public:
    // Cells of `cellSize` or larger: about `maxCells` of them at most, and no more than that
    // in a row or a column.
    CellIndex(const LabelRect& area, double cellSize, std::size_t maxCells) : area_(area) {
        const double width = spanOf(area.left, area.right);
        const double height = spanOf(area.top, area.bottom);
        const auto budget = static_cast<double>(maxCells);
        const double size = std::max(
            {cellSize, std::sqrt(width / budget * height), width / budget, height / budget, 1.0});
        cellsPerPixel_ = 1 / size;
        columns_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(width / size)));
        rows_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(height / size)));
        firstInCell_.assign(columns_ * rows_, kNone);
    }

    std::uint32_t add(const LabelRect& rect) {
        const auto id = static_cast<std::uint32_t>(rects_.size());
        rects_.push_back(rect);
        file(rect, id);
        return id;
    }

    void widen(std::uint32_t id, const LabelRect& rect) {
        rects_[id] = rect;
        file(rect, id); // a cell it was already in lists it twice, which no query minds
    }

    const LabelRect& rect(std::uint32_t id) const { return rects_[id]; }

    // A filed rectangle other than `ignored` that `rect` overlaps, `likely` tried first; kNone
    // when there is none.
    std::uint32_t blockerOf(const LabelRect& rect, std::uint32_t likely = kNone,
                            std::uint32_t ignored = kNone) const {
        if (likely != kNone && likely != ignored && rectsOverlap(rect, rects_[likely])) {
            return likely;
        }
        std::uint32_t blocker = kNone;
        forEachCell(rect, [&](std::size_t cell) {
            for (std::uint32_t at = firstInCell_[cell]; at != kNone; at = filed_[at].next) {
                const Filed& filed = filed_[at];
                if (filed.id != ignored && rectsOverlap(rect, filed.rect)) {
                    blocker = filed.id;
                    return true;
                }
            }
            return false;
        });
        return blocker;
    }

    bool isFree(const LabelRect& rect, std::uint32_t ignored = kNone) const {
        return blockerOf(rect, kNone, ignored) == kNone;
    }

    // Calls `visit` with the id of each rectangle filed in the cells `rect` crosses.
    template <typename Visit> void visitNear(const LabelRect& rect, Visit&& visit) const {
        forEachCell(rect, [&](std::size_t cell) {
            for (std::uint32_t at = firstInCell_[cell]; at != kNone; at = filed_[at].next) {
                visit(filed_[at].id);
            }
            return false;
        });
    }

    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

private:
    // At least 1, also for an infinite or NaN span.
    static double spanOf(double from, double to) {
        const double span = to - from;
        return std::isfinite(span) && span > 1 ? span : 1;
    }

    // One rectangle in one cell, and the next in the same cell.
    struct Filed {
        LabelRect rect;
        std::uint32_t id;
        std::uint32_t next;
    };

    std::size_t cellOf(double offset, std::size_t count) const {
        const double cell = offset * cellsPerPixel_;
        if (!(cell > 0)) { // also NaN
            return 0;
        }
        // Through a signed integer: the conversion x86 does in one instruction.
        return cell < static_cast<double>(count)
                   ? static_cast<std::size_t>(static_cast<std::int64_t>(cell))
                   : count - 1;
    }

    template <typename Visit> bool forEachCell(const LabelRect& rect, Visit&& visit) const {
        const std::size_t firstColumn = cellOf(rect.left - area_.left, columns_);
        const std::size_t lastColumn = cellOf(rect.right - area_.left, columns_);
        const std::size_t firstRow = cellOf(rect.top - area_.top, rows_);
        const std::size_t lastRow = cellOf(rect.bottom - area_.top, rows_);
        for (std::size_t row = firstRow; row <= lastRow; ++row) {
            for (std::size_t column = firstColumn; column <= lastColumn; ++column) {
                if (visit(row * columns_ + column)) {
                    return true;
                }
            }
        }
        return false;
    }

    void file(const LabelRect& rect, std::uint32_t id) {
        forEachCell(rect, [&](std::size_t cell) {
            filed_.push_back({rect, id, firstInCell_[cell]});
            firstInCell_[cell] = static_cast<std::uint32_t>(filed_.size() - 1);
            return false;
        });
    }

    LabelRect area_;
    double cellsPerPixel_ = 1;
    std::size_t columns_ = 1;
    std::size_t rows_ = 1;
    std::vector<std::uint32_t> firstInCell_;
    std::vector<Filed> filed_;
    std::vector<LabelRect> rects_;
};

// Keeps the grids small however far from each other the markers are.
std::size_t cellBudget(std::size_t items) {
    return 4 * items + 256;
}

LabelRect anchorBounds(std::span<const LabelRequest> labels, double margin) {
    LabelRect bounds = pointRect(labels.front().anchorX, labels.front().anchorY);
    for (const LabelRequest& label : labels) {
        bounds.left = std::min(bounds.left, label.anchorX);
        bounds.top = std::min(bounds.top, label.anchorY);
        bounds.right = std::max(bounds.right, label.anchorX);
        bounds.bottom = std::max(bounds.bottom, label.anchorY);
    }
    return {bounds.left - margin, bounds.top - margin, bounds.right + margin,
            bounds.bottom + margin};
}

double squaredDistance(double ax, double ay, double bx, double by) {
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

// The nearest point filed in `points` within `radius` of (x, y), or kNone.
std::uint32_t nearestPoint(const CellIndex& points, double x, double y, double radius) {
    std::uint32_t nearest = CellIndex::kNone;
    double nearestDistance = radius * radius;
    const LabelRect reach{x - radius, y - radius, x + radius, y + radius};
    points.visitNear(reach, [&](std::uint32_t id) {
        const LabelRect& point = points.rect(id);
        const double distance = squaredDistance(x, y, point.left, point.top);
        if (distance <= nearestDistance) { // of equal ones, the latest filed
            nearest = id;
            nearestDistance = distance;
        }
    });
    return nearest;
}

// The hidden labels counted in one badge, and what the badge goes beside: the group's shown
// label, or the marker of the hidden label that started the group.
struct HiddenGroup {
    LabelRect beside;
    double originX = 0;
    double originY = 0;
    std::size_t leader = 0; // the label the group is named after; its priority orders badges
    std::vector<std::size_t> hidden;
};

class LabelLayouter {
public:
    LabelLayouter(std::span<const LabelRequest> labels, const LabelLayoutOptions& options)
        : labels_(labels), options_(options), unit_(options.metrics.height),
          occupied_(anchorBounds(labels, gridMargin()), typicalLabelSize(),
                    cellBudget(labels.size())) {
        layout_.placements.resize(labels.size());
        labelIds_.resize(labels.size(), CellIndex::kNone);
    }

    LabelLayout run() {
        for (std::size_t i = labels_.size(); i-- > 0;) {
            placeLabel(i);
        }
        std::vector<HiddenGroup> groups = groupHiddenLabels();
        placeBadges(groups);
        return std::move(layout_);
    }

private:
    double gridMargin() const {
        return (options_.maxShift + options_.maxBadgeShift + 2) * unit_ + typicalLabelSize();
    }

    double typicalLabelSize() const {
        double total = 0;
        for (const LabelRequest& label : labels_) {
            total += std::max(label.width, label.height);
        }
        return std::max(total / static_cast<double>(labels_.size()), unit_);
    }

    bool inView(const LabelRect& rect) const {
        if (options_.viewWidth <= 0 || options_.viewHeight <= 0) {
            return true;
        }
        return rect.left >= 0 && rect.top >= 0 && rect.right <= options_.viewWidth &&
               rect.bottom <= options_.viewHeight;
    }

    int ringsWithin(double maxShift) const {
        // The tolerance keeps 0.3 / 0.1 at 3 rings.
        const double rings = maxShift / options_.ringStep + 1e-9;
        if (!(options_.ringStep > 0) || !(rings >= 0)) { // also NaN
            return 0;
        }
        return static_cast<int>(std::min(rings, 1000.0));
    }

    // The first free place in view round `around`: ring by ring out to `maxShift` label
    // heights, each ring in the order of `directions`.
    std::optional<LabelRect> firstFreePlace(const LabelRect& around,
                                            const PlaceDirections& directions, double maxShift,
                                            double width, double height) const {
        std::array<LabelRect, kDirections> touching;
        for (std::size_t i = 0; i < kDirections; ++i) {
            touching[i] = besideRect(around, directions[i], width, height);
        }
        // The box that blocked a direction often blocks it on the next ring too.
        std::array<std::uint32_t, kDirections> blockers;
        blockers.fill(CellIndex::kNone);
        const int rings = ringsWithin(maxShift);
        for (int ring = 0; ring <= rings; ++ring) {
            const double distance = ring * options_.ringStep * unit_;
            for (std::size_t i = 0; i < kDirections; ++i) {
                const LabelRect place = shiftedRect(touching[i], distance * directions[i].dx,
                                                    distance * directions[i].dy);
                if (!inView(place)) {
                    continue;
                }
                blockers[i] = occupied_.blockerOf(place, blockers[i]);
                if (blockers[i] == CellIndex::kNone) {
                    return place;
                }
            }
        }
        return std::nullopt;
    }

    void placeLabel(std::size_t index) {
        const LabelRequest& label = labels_[index];
        const LabelRect anchor = pointRect(label.anchorX, label.anchorY);
        const LabelRect own = sizedRect(label.anchorX, label.anchorY, label.width, label.height);
        if (occupied_.isFree(own)) {
            show(index, own, false);
            return;
        }
        const std::optional<LabelRect> place =
            firstFreePlace(anchor, kLabelDirections, options_.maxShift, label.width, label.height);
        if (place) {
            show(index, *place, true);
        }
    }

    void show(std::size_t index, const LabelRect& rect, bool moved) {
        labelIds_[index] = occupied_.add(rect);
        layout_.placements[index] = {true, moved, rect.left, rect.top};
    }

    std::vector<HiddenGroup> groupHiddenLabels() const {
        const double radius = options_.groupRadius * unit_;
        const LabelRect area = anchorBounds(labels_, radius);
        CellIndex shownMarkers(area, radius, cellBudget(labels_.size()));
        std::vector<std::size_t> labelOfShownMarker;
        for (std::size_t i = 0; i < labels_.size(); ++i) {
            if (layout_.placements[i].shown) {
                shownMarkers.add(pointRect(labels_[i].anchorX, labels_[i].anchorY));
                labelOfShownMarker.push_back(i);
            }
        }
        CellIndex groupStarts(area, radius, cellBudget(labels_.size()));
        std::vector<std::size_t> groupOfStart;
        std::vector<std::size_t> groupOfLabel(labels_.size(), kNoGroup);
        std::vector<HiddenGroup> groups;
        for (std::size_t i = labels_.size(); i-- > 0;) {
            if (layout_.placements[i].shown) {
                continue;
            }
            const LabelRequest& label = labels_[i];
            const std::uint32_t shown =
                nearestPoint(shownMarkers, label.anchorX, label.anchorY, radius);
            if (shown != CellIndex::kNone) {
                const std::size_t leader = labelOfShownMarker[shown];
                if (groupOfLabel[leader] == kNoGroup) {
                    groupOfLabel[leader] = groups.size();
                    groups.push_back(groupBesideLabel(leader));
                }
                groups[groupOfLabel[leader]].hidden.push_back(i);
                continue;
            }
            const std::uint32_t start =
                nearestPoint(groupStarts, label.anchorX, label.anchorY, radius);
            if (start != CellIndex::kNone) {
                groups[groupOfStart[start]].hidden.push_back(i);
                continue;
            }
            groupStarts.add(pointRect(label.anchorX, label.anchorY));
            groupOfStart.push_back(groups.size());
            groups.push_back(groupBesideMarker(i));
            groups.back().hidden.push_back(i);
        }
        return groups;
    }

    HiddenGroup groupBesideLabel(std::size_t leader) const {
        const LabelRequest& label = labels_[leader];
        return {occupied_.rect(labelIds_[leader]), label.anchorX, label.anchorY, leader, {}};
    }

    HiddenGroup groupBesideMarker(std::size_t leader) const {
        const LabelRequest& label = labels_[leader];
        return {pointRect(label.anchorX, label.anchorY), label.anchorX, label.anchorY, leader, {}};
    }

    double badgeWidth(std::size_t count) const {
        return labelWidth(std::to_string(count).size() + 1, options_.metrics);
    }

    void placeBadges(std::vector<HiddenGroup>& groups) {
        std::sort(groups.begin(), groups.end(), [](const HiddenGroup& a, const HiddenGroup& b) {
            if (a.hidden.size() != b.hidden.size()) {
                return a.hidden.size() > b.hidden.size();
            }
            return a.leader > b.leader;
        });
        std::vector<const HiddenGroup*> unplaced;
        for (HiddenGroup& group : groups) {
            if (!placeBadge(group)) {
                unplaced.push_back(&group);
            }
        }
        for (const HiddenGroup* group : unplaced) {
            joinNearestBadge(*group);
        }
    }

    bool placeBadge(HiddenGroup& group) {
        const double width = badgeWidth(group.hidden.size());
        const double height = options_.metrics.height;
        const std::optional<LabelRect> place =
            firstFreePlace(group.beside, kBadgeDirections, options_.maxBadgeShift, width, height);
        if (!place) {
            return false;
        }
        badgeIds_.push_back(occupied_.add(*place));
        layout_.badges.push_back({place->left, place->top, width, height, std::move(group.hidden)});
        return true;
    }

    // A badge that found no place adds its count to the nearest badge that can take it: one
    // that has room to widen for an extra digit. Where none within reach can, its labels go
    // uncounted.
    void joinNearestBadge(const HiddenGroup& group) {
        for (const std::size_t badge : badgesNear(group.originX, group.originY)) {
            if (widenBadge(badge, group.hidden.size())) {
                std::vector<std::size_t>& counted = layout_.badges[badge].hiddenLabels;
                counted.insert(counted.end(), group.hidden.begin(), group.hidden.end());
                return;
            }
        }
        layout_.uncounted.insert(layout_.uncounted.end(), group.hidden.begin(), group.hidden.end());
    }

    // The badges within reach of (x, y), nearest first.
    std::vector<std::size_t> badgesNear(double x, double y) const {
        const double reach = (options_.groupRadius + options_.maxBadgeShift) * unit_;
        std::vector<std::pair<double, std::size_t>> near;
        for (std::size_t b = 0; b < layout_.badges.size(); ++b) {
            const CountBadge& badge = layout_.badges[b];
            const double distance =
                squaredDistance(x, y, badge.x + badge.width / 2, badge.y + badge.height / 2);
            if (distance <= reach * reach) {
                near.emplace_back(distance, b);
            }
        }
        std::sort(near.begin(), near.end());
        std::vector<std::size_t> badges;
        badges.reserve(near.size());
        for (const auto& [distance, badge] : near) {
            badges.push_back(badge);
        }
        return badges;
    }

    bool widenBadge(std::size_t badgeIndex, std::size_t extra) {
        CountBadge& badge = layout_.badges[badgeIndex];
        const double width = badgeWidth(badge.count() + extra);
        if (width <= badge.width) {
            return true;
        }
        const std::uint32_t id = badgeIds_[badgeIndex];
        LabelRect wider = occupied_.rect(id);
        wider.right = wider.left + width;
        if (!inView(wider) || !occupied_.isFree(wider, id)) {
            return false;
        }
        occupied_.widen(id, wider);
        badge.width = width;
        return true;
    }

    static constexpr std::size_t kNoGroup = std::numeric_limits<std::size_t>::max();

    std::span<const LabelRequest> labels_;
    const LabelLayoutOptions& options_;
    double unit_;
    CellIndex occupied_;
    std::vector<std::uint32_t> labelIds_; // each shown label's box in occupied_
    std::vector<std::uint32_t> badgeIds_;
    LabelLayout layout_;
};

bool withinMarker(const LabelRequest& label, double x, double y, double radius) {
    return std::abs(x - label.anchorX) <= radius && std::abs(y - label.anchorY) <= radius;
}

bool withinBox(const LabelPlacement& placement, const LabelRequest& label, double x, double y) {
    return placement.shown && x >= placement.x && x <= placement.x + label.width &&
           y >= placement.y && y <= placement.y + label.height;
}

} // namespace

double labelWidth(std::size_t characters, const LabelMetrics& metrics) {
    return static_cast<double>(characters) * metrics.charWidth;
}

LabelLayout layOutLabels(std::span<const LabelRequest> labels, const LabelLayoutOptions& options) {
    if (labels.empty()) {
        return {};
    }
    return LabelLayouter(labels, options).run();
}

std::optional<std::size_t> labelAt(const LabelLayout& layout, std::span<const LabelRequest> labels,
                                   double x, double y, double markerRadius) {
    for (std::size_t i = std::min(labels.size(), layout.placements.size()); i-- > 0;) {
        if (withinMarker(labels[i], x, y, markerRadius) ||
            withinBox(layout.placements[i], labels[i], x, y)) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace velmora
