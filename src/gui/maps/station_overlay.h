// The heard stations over a monitor map: a marker at each station's place and its callsign
// label beside it, in the colour of how it was heard, on black. Labels that would cover others
// are moved aside with a leader line, or counted in a "+N" badge where they crowd.
#pragma once

#include "core/geo/label_layout.h"
#include "core/geo/station_plotting.h"
#include "gui/maps/map_overlay.h"

#include <QFont>
#include <QRegion>
#include <optional>
#include <span>
#include <vector>

namespace velmora {

class StationOverlay : public MapOverlay {
public:
    explicit StationOverlay(const QFont& widgetFont);

    // The labels drawn since the last clearing; each returns the area to repaint, in the
    // picture's pixels of `transform` over a picture of `size` zoomed pixels.
    QRegion draw(std::span<const StationLabel> labels, const MapTransform& transform, QSize size);
    QRegion clear();
    const LabelLayer& labels() const { return layer_; }

    // Lays out the labels whose markers lie in `area` (zoomed pixels, the part in view) or
    // within a margin round it, so that a zoom or a pan costs what the view shows.
    void layOut(const MapTransform& transform, QSize size, const QRect& area);
    // Whether the view `area` needs a layout: after invalidate(), or where the last layout
    // does not reach.
    bool needsLayout(const QRect& area) const { return stale_ || !laidArea_.contains(area); }
    // After a zoom every place changes.
    void invalidate() { stale_ = true; }
    // Each station's newest label only (while tracks show where the stations went), or every
    // label drawn since the clearing. Lay out again after a change.
    void setNewestOnly(bool newestOnly) { newestOnly_ = newestOnly; }

    // The label whose box or marker is at `point` (zoomed pixels), the topmost of several.
    std::optional<StationLabel> labelAt(QPointF point) const;
    // Where the labels and the "+N" badges are shown, in zoomed pixels.
    std::vector<QRectF> shownBoxes() const;
    // The marker's place of a label, in zoomed pixels.
    static QPointF markerOf(const StationLabel& label, const MapTransform& transform);

    void paint(QPainter& painter, const MapTransform& transform, const QRect& area) const override;

private:
    struct Laid {
        std::vector<const StationLabel*> drawn;  // every label to show, in or out of the area
        std::vector<const StationLabel*> labels; // those laid out, in drawing order
        std::vector<QPointF> markers;            // where each station is
        std::vector<LabelRequest> requests;
        LabelLayout layout;
    };
    Laid laidOut(const MapTransform& transform, QSize size) const;
    QRegion areaOf(const Laid& laid) const;
    QRect boxOf(const LabelPlacement& placement, const LabelRequest& request) const;
    void paintLabel(QPainter& painter, std::size_t index) const;
    void paintBadge(QPainter& painter, const CountBadge& badge) const;

    std::vector<const StationLabel*> labelsToShow() const;

    LabelLayer layer_;
    bool newestOnly_ = true;
    Laid laid_;
    QRect laidArea_;
    bool stale_ = true;
    QFont font_;
};

} // namespace velmora
