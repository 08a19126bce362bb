// The map picture drawn at a zoom: as it is at 1:1, smoothly scaled otherwise. Zoomed-out
// copies are made once per zoom and kept, so that a repaint is a plain copy.
#pragma once

#include <QImage>

class QPainter;
class QRect;

namespace velmora {

class ZoomedPicture {
public:
    void setImage(QImage image);
    const QImage& image() const { return image_; }

    // Paints the part of the picture at `zoom` that falls in `area` (zoomed pixels).
    void paint(QPainter& painter, const QRect& area, double zoom) const;

private:
    const QImage& scaledTo(double zoom) const;

    QImage image_;
    // Halves of the picture, made when first needed: each is the next one's source.
    mutable std::vector<QImage> halves_;
    mutable QImage scaled_;
    mutable double scaledZoom_ = 0;
};

} // namespace velmora
