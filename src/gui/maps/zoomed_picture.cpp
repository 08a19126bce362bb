// The map picture at a zoom.
#include "gui/maps/zoomed_picture.h"

#include <QPainter>
#include <cmath>

namespace velmora {

void ZoomedPicture::setImage(QImage image) {
    image_ = std::move(image);
    halves_.clear();
    scaled_ = QImage();
    scaledZoom_ = 0;
}

// Scaling from the nearest half at most twice as large keeps every source pixel in use, where
// one smooth step from the whole picture would skip most of them far out.
const QImage& ZoomedPicture::scaledTo(double zoom) const {
    if (zoom == scaledZoom_ && !scaled_.isNull()) {
        return scaled_;
    }
    const QImage* source = &image_;
    double sourceZoom = 1;
    for (std::size_t level = 0; sourceZoom / 2 >= zoom; ++level) {
        if (level == halves_.size()) {
            const QImage& previous = level == 0 ? image_ : halves_.back();
            halves_.push_back(previous.scaled(std::max(1, previous.width() / 2),
                                              std::max(1, previous.height() / 2),
                                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        source = &halves_[level];
        sourceZoom /= 2;
    }
    const QSize size(std::max(1, static_cast<int>(std::lround(image_.width() * zoom))),
                     std::max(1, static_cast<int>(std::lround(image_.height() * zoom))));
    scaled_ = source->size() == size
                  ? *source
                  : source->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaledZoom_ = zoom;
    return scaled_;
}

void ZoomedPicture::paint(QPainter& painter, const QRect& area, double zoom) const {
    if (zoom == 1) {
        painter.drawImage(area, image_, area);
        return;
    }
    if (zoom < 1) {
        painter.drawImage(area, scaledTo(zoom), area);
        return;
    }
    const QRectF source(area.x() / zoom, area.y() / zoom, area.width() / zoom,
                        area.height() / zoom);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(area), image_, source);
    painter.restore();
}

} // namespace velmora
