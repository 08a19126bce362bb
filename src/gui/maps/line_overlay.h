// The legs of a route and the rubber band, drawn 4 pixels wide in white combined with what is
// below by exclusive-or, so that drawing a line twice takes it away.
#pragma once

#include "gui/maps/map_overlay.h"

#include <QLine>
#include <QRegion>
#include <optional>
#include <vector>

namespace velmora {

class LineOverlay : public MapOverlay {
public:
    // Each returns the area to repaint, in the picture's pixels at `transform`.
    QRegion addLine(QLine line, const MapTransform& transform);
    QRegion clearLines(const MapTransform& transform);
    // Moves the rubber band, or removes it.
    QRegion setRubberBand(std::optional<QLine> line, const MapTransform& transform);
    void forgetAll();

    const std::vector<QLine>& lines() const { return lines_; }
    const std::optional<QLine>& rubberBand() const { return rubberBand_; }

    void paint(QPainter& painter, const MapTransform& transform, const QRect& area) const override;

private:
    std::vector<QLine> lines_; // in map units
    std::optional<QLine> rubberBand_;
};

} // namespace velmora
