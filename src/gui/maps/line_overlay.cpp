// Route lines over the map.
#include "gui/maps/line_overlay.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// The margin is 4 pixels: half the pen width plus 2.
constexpr int kLineWidth = 4;
// Beyond the pen's half width: the round caps and the rasteriser's rounding.
constexpr int kLineMargin = kLineWidth / 2 + 2;
// A long slanted line is repainted as strips of this length, not as its bounding box.
constexpr int kLineStrip = 32;

// Each end is floored to a whole pixel, so painting and the repaint areas use the same pixels.
QLine inPixels(const QLine& line, const MapTransform& transform) {
    const auto pixel = [&](int mapUnits) {
        return static_cast<int>(std::floor(transform.toPicture(mapUnits)));
    };
    return {pixel(line.x1()), pixel(line.y1()), pixel(line.x2()), pixel(line.y2())};
}

QRect aroundLine(QPoint from, QPoint to) {
    return QRect(from, to).normalized().adjusted(-kLineMargin, -kLineMargin, kLineMargin,
                                                 kLineMargin);
}

QRegion lineArea(const QLine& mapLine, const MapTransform& transform) {
    const QLine line = inPixels(mapLine, transform);
    // Length along the longer axis; strips is that length divided by 32, rounded up, and at least
    // 1. A line from (0,0) to (100,40) gives 4 strips ending at (25,10), (50,20), (75,30) and
    // (100,40); the first box is (-4,-4) to (29,14).
    const int length = std::max(std::abs(line.dx()), std::abs(line.dy()));
    const int strips = std::max(1, (length + kLineStrip - 1) / kLineStrip);
    QRegion area;
    QPoint from = line.p1();
    for (int i = 1; i <= strips; ++i) {
        // At i equal to strips the point is exactly the line's end, so the strips join without a
        // gap.
        const QPoint to(line.x1() + line.dx() * i / strips, line.y1() + line.dy() * i / strips);
        area += aroundLine(from, to);
        from = to;
    }
    return area;
}

} // namespace

QRegion LineOverlay::addLine(QLine line, const MapTransform& transform) {
    lines_.push_back(line);
    return lineArea(line, transform);
}

QRegion LineOverlay::clearLines(const MapTransform& transform) {
    QRegion changed;
    for (const QLine& line : lines_) {
        changed += lineArea(line, transform);
    }
    lines_.clear();
    return changed;
}

QRegion LineOverlay::setRubberBand(std::optional<QLine> line, const MapTransform& transform) {
    // An unchanged band, or none before and none now, needs no repaint.
    if (line == rubberBand_) {
        return {};
    }
    QRegion changed;
    // Both the old place and the new one are repainted: the old one so that it is painted again
    // without the band.
    if (rubberBand_) {
        changed += lineArea(*rubberBand_, transform);
    }
    if (line) {
        changed += lineArea(*line, transform);
    }
    rubberBand_ = line;
    return changed;
}

void LineOverlay::forgetAll() {
    lines_.clear();
    rubberBand_.reset();
}

void LineOverlay::paint(QPainter& painter, const MapTransform& transform, const QRect& area) const {
    if (lines_.empty() && !rubberBand_) {
        return;
    }
    painter.save();
    // Exclusive-or with white inverts what lies below, so a line shows on any map colour, and
    // pixels covered twice show the map again.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, kLineWidth, Qt::SolidLine, Qt::RoundCap));
    const auto paintLine = [&](const QLine& line) {
        const QLine drawn = inPixels(line, transform);
        // A line whose grown box misses the area is skipped; for the rest the painter's clip keeps
        // drawing within the area.
        if (aroundLine(drawn.p1(), drawn.p2()).intersects(area)) {
            painter.drawLine(drawn);
        }
    };
    std::for_each(lines_.begin(), lines_.end(), paintLine);
    if (rubberBand_) {
        paintLine(*rubberBand_);
    }
    // Restoring the painter keeps the exclusive-or mode and the wide pen out of the overlays
    // painted after this one.
    painter.restore();
}

} // namespace velmora
