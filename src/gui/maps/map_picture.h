// Picture1 of a map window: the map picture, the labels drawn on it since the last clearing, and
// the pointer over it in map units.
#pragma once

#include "core/geo/station_plotting.h"

#include <QImage>
#include <QLine>
#include <QRegion>
#include <QWidget>
#include <optional>
#include <vector>

namespace velmora {

class MapPicture : public QWidget {
    Q_OBJECT
public:
    explicit MapPicture(QWidget* parent = nullptr);

    // Takes the picture and its size, without the lines of the last one; a null image leaves an
    // empty box of no size.
    void setPicture(QImage picture);
    const QImage& picture() const { return picture_; }
    bool hasPicture() const { return !picture_.isNull(); }

    // The drawings: labels stay until cleared, the picture stays with them cleared.
    void drawLabel(const StationLabel& label);
    void clearDrawings();
    const LabelLayer& drawings() const { return drawings_; }

    // Lines over the picture and its labels, in map units, 4 pixels wide in white combined
    // with the picture by exclusive-or: the legs of a route stay until cleared, the rubber band
    // follows the pointer. Only the strips along a line that changed are repainted.
    void addLine(QLine line);
    void clearLines();
    const std::vector<QLine>& lines() const { return lines_; }
    // Moves the rubber band, or removes it; returns the area to repaint.
    QRegion setRubberBand(std::optional<QLine> line);
    const std::optional<QLine>& rubberBand() const { return rubberBand_; }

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
    void paintLines(QPainter& painter, const QRect& area) const;

    QImage picture_;
    LabelLayer drawings_;
    std::vector<QLine> lines_;
    std::optional<QLine> rubberBand_;
    QFont labelFont_;
};

} // namespace velmora
