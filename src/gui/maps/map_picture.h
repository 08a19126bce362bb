// Picture1 of a map window: the map picture, the labels drawn on it since the last clearing, and
// the pointer over it in map units.
#pragma once

#include "core/geo/station_plotting.h"

#include <QImage>
#include <QWidget>

namespace velmora {

class MapPicture : public QWidget {
    Q_OBJECT
public:
    explicit MapPicture(QWidget* parent = nullptr);

    // Takes the picture and its size; a null image leaves an empty box of no size.
    void setPicture(QImage picture);
    const QImage& picture() const { return picture_; }
    bool hasPicture() const { return !picture_.isNull(); }

    // The drawings: labels stay until cleared, the picture stays with them cleared.
    void drawLabel(const StationLabel& label);
    void clearDrawings();
    const LabelLayer& drawings() const { return drawings_; }

    // The picture with its drawings, as the screen shows it.
    QImage renderLayer() const;

signals:
    // Positions in map units from the picture's top-left corner.
    void pointerMoved(int x, int y);
    void mouseButtonPressed(Qt::MouseButton button, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void paintLayer(QPainter& painter, const QRect& area) const;
    QRect labelArea(const StationLabel& label) const;
    QRect paintedArea(const StationLabel& label) const;

    QImage picture_;
    LabelLayer drawings_;
    QFont labelFont_;
};

} // namespace velmora
