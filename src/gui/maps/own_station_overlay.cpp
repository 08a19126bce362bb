// The own station's marker and callsign.
#include "gui/maps/own_station_overlay.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace velmora {

namespace {

// Half the diamond's width in pixels; the marker and the text box are both placed from it.
constexpr int kMarkerHalf = 6;
constexpr int kTextGap = 3;
const QColor kOwnColour(0, 200, 255);

// Flooring to whole pixels means set and paint put the marker and box at the same pixel for the
// same transform.
QPoint placeOf(const StationLabel& label, const MapTransform& transform) {
    return {static_cast<int>(std::floor(transform.toPicture(label.x))),
            static_cast<int>(std::floor(transform.toPicture(label.y)))};
}

QString textOf(const StationLabel& label) {
    return QString::fromLatin1(label.callsign.data(),
                               static_cast<qsizetype>(label.callsign.size()));
}

} // namespace

OwnStationOverlay::OwnStationOverlay(const QFont& font) : font_(font) {
    // The overlay keeps its own bold copy; the caller's font is unchanged.
    font_.setBold(true);
}

// The box starts kMarkerHalf + kTextGap = 9 pixels right of the marker and is centred on it
// vertically. With a font 14 high, its top is at y − 8 and it is 16 high; it is 8 wider than the
// callsign.
QRect OwnStationOverlay::textBox(QPoint place) const {
    const QFontMetrics metrics(font_);
    return {place.x() + kMarkerHalf + kTextGap, place.y() - metrics.height() / 2 - 1,
            metrics.horizontalAdvance(textOf(*label_)) + 8, metrics.height() + 2};
}

QRect OwnStationOverlay::area(const MapTransform& transform) const {
    if (!label_) {
        return {};
    }
    const QPoint place = placeOf(*label_, transform);
    // The square runs from place − 8 to place + 8, 17 pixels each way, covering the diamond and
    // its 1.5-pixel pen.
    const QRect marker(place - QPoint(kMarkerHalf + 2, kMarkerHalf + 2),
                       QSize(2 * kMarkerHalf + 5, 2 * kMarkerHalf + 5));
    return marker.united(textBox(place));
}

QRect OwnStationOverlay::set(std::optional<StationLabel> label, const MapTransform& transform) {
    // Both areas use the same transform, so the result covers the old drawing and the new one.
    // Passing nullopt returns just the old area.
    const QRect before = area(transform);
    label_ = std::move(label);
    return before.united(area(transform));
}

// A diamond in the own colour, outlined in black, and the callsign on black beside it.
void OwnStationOverlay::paint(QPainter& painter, const MapTransform& transform,
                              const QRect& paintArea) const {
    if (!label_ || !area(transform).intersects(paintArea)) {
        return;
    }
    const QPoint place = placeOf(*label_, transform);
    // Saving and restoring keeps this overlay's pen, brush, font and hints from reaching whatever
    // the painter draws next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(kOwnColour);
    const QPointF diamond[] = {place + QPointF(0, -kMarkerHalf), place + QPointF(kMarkerHalf, 0),
                               place + QPointF(0, kMarkerHalf), place + QPointF(-kMarkerHalf, 0)};
    painter.drawPolygon(diamond, 4);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font_);
    const QRect box = textBox(place);
    painter.fillRect(box, Qt::black);
    painter.setPen(kOwnColour);
    painter.drawText(box, Qt::AlignCenter, textOf(*label_));
    painter.restore();
}

} // namespace velmora
