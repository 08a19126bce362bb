// The ring round a station that was looked for.
#include "gui/maps/ring_overlay.h"

#include <QPainter>

namespace velmora {

namespace {

constexpr int kRingRadius = 18;
constexpr int kRingWidth = 3;
// A station's label starts just right of its symbol: the ring opens there, this many degrees
// above and below the middle, so that it never covers the callsign.
constexpr int kOpeningDegrees = 40;

QPointF centreIn(MapPoint centre, const MapTransform& transform) {
    return {transform.toPicture(centre.x), transform.toPicture(centre.y)};
}

} // namespace

QRect RingOverlay::area(const MapTransform& transform) const {
    if (!centre_) {
        return {};
    }
    const QPoint centre = centreIn(*centre_, transform).toPoint();
    const int reach = kRingRadius + kRingWidth + 2;
    return {centre.x() - reach, centre.y() - reach, 2 * reach + 1, 2 * reach + 1};
}

QRect RingOverlay::show(MapPoint centre, const MapTransform& transform) {
    const QRect before = area(transform);
    centre_ = centre;
    return before.united(area(transform));
}

QRect RingOverlay::hide(const MapTransform& transform) {
    const QRect before = area(transform);
    centre_.reset();
    return before;
}

void RingOverlay::paint(QPainter& painter, const MapTransform& transform,
                        const QRect& paintArea) const {
    if (!centre_ || !area(transform).intersects(paintArea)) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QPointF centre = centreIn(*centre_, transform);
    const QRectF round(centre.x() - kRingRadius, centre.y() - kRingRadius, 2.0 * kRingRadius,
                       2.0 * kRingRadius);
    const int start = kOpeningDegrees * 16; // sixteenths of a degree, from three o'clock
    const int span = (360 - 2 * kOpeningDegrees) * 16;
    painter.setPen(QPen(Qt::black, kRingWidth + 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(round, start, span);
    painter.setPen(QPen(QColor(255, 200, 0), kRingWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(round, start, span);
    painter.restore();
}

} // namespace velmora
