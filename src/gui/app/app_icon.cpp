// The program's picture: a station mast sending radio waves over a map-green disc.
#include "gui/app/app_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora {

// The disc, mast, waves and lamp are drawn on a 32 by 32 grid that is scaled to `size`, so each
// size shows the same drawing; the pixmap starts transparent, so only the disc and its marks are
// opaque.
QPixmap appPicture(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 32.0;
    painter.scale(unit, unit);

    painter.setPen(QPen(QColor(20, 70, 40), 1.2));
    painter.setBrush(QColor(60, 150, 90));
    painter.drawEllipse(QRectF(1, 1, 30, 30));

    painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(16, 12), QPointF(11, 27)); // mast legs
    painter.drawLine(QPointF(16, 12), QPointF(21, 27));
    painter.drawLine(QPointF(13, 21), QPointF(19, 21));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 220, 60), 1.6, Qt::SolidLine, Qt::RoundCap));
    for (qreal r : {4.0, 7.5}) { // waves on both sides of the top
        const QRectF arc(16 - r, 12 - r, 2 * r, 2 * r);
        // Qt takes arc angles in sixteenths of a degree: the first arc runs from 40 degrees below
        // to 40 above the east side, the second from 140 to 220 degrees on the west, both centred
        // on the mast top.
        painter.drawArc(arc, -40 * 16, 80 * 16);
        painter.drawArc(arc, 140 * 16, 80 * 16);
    }
    // Drawn last, so the red lamp covers the arcs' centre and the mast top.
    painter.setBrush(Qt::red);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(16, 12), 1.8, 1.8);
    return picture;
}

QIcon appIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128}) {
        // Each size is drawn on its own, so QIcon can choose a pixmap near the size it needs.
        icon.addPixmap(appPicture(size));
    }
    return icon;
}

} // namespace velmora
