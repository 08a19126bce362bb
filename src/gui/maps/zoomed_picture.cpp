// The map picture at a zoom.
#include "gui/maps/zoomed_picture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// The mean of four pixels, channel by channel, rounded.
QRgb meanOf(QRgb a, QRgb b, QRgb c, QRgb d) {
    // For the 8-bit channel at `shift`, the four values are summed and divided by four, with +2
    // rounding halves up; 10, 11, 11 and 11 sum to 43, and (43 + 2) / 4 gives 11.
    const auto mean = [&](int shift) {
        const unsigned sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) +
                             ((d >> shift) & 0xFF);
        return ((sum + 2) / 4) << shift;
    };
    // Alpha is averaged just like the colour channels.
    return mean(24) | mean(16) | mean(8) | mean(0);
}

bool fourBytesAPixel(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

QImage halved(const QImage& image) {
    // Odd sizes round down and never go below 1: a 5x3 picture halves to 2x1, and its last column
    // and row stay out of the means.
    const int width = std::max(1, image.width() / 2);
    const int height = std::max(1, image.height() / 2);
    // Other formats, and images one pixel wide or high, go through Qt's smooth scaling, since the
    // loop below reads 32-bit pixels in 2x2 blocks.
    if (!fourBytesAPixel(image.format()) || image.width() < 2 || image.height() < 2) {
        return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QImage half(width, height, image.format());
    for (int y = 0; y < height; ++y) {
        const auto* top = reinterpret_cast<const QRgb*>(image.constScanLine(2 * y));
        const auto* bottom = reinterpret_cast<const QRgb*>(image.constScanLine(2 * y + 1));
        auto* out = reinterpret_cast<QRgb*>(half.scanLine(y));
        for (qsizetype x = 0; x < width; ++x) {
            out[x] = meanOf(top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]);
        }
    }
    return half;
}

PictureLevels::PictureLevels(QImage image) : image_(std::move(image)) {
    image_.setDevicePixelRatio(1.0); // one picture pixel per pixel on any screen at 1:1
    halves_.reserve(kMostHalves);    // a level handed out stays where it is
}

PictureLevels::Level PictureLevels::levelFor(double zoom) const {
    Level level{&image_, 1};
    // Halving goes on while the next level down is still at least as large as the wanted zoom:
    // zoom 0.3 goes from 1 to 0.5 and stops there, since 0.25 is below 0.3. A null image always
    // stays at level 1.
    for (std::size_t half = 0; level.zoom / 2 >= zoom && half < kMostHalves && !image_.isNull();
         ++half) {
        // Halves are built only when first reached, each from the level before, so a first far
        // zoom builds every level between.
        if (half == halves_.size()) {
            halves_.push_back(halved(*level.image));
        }
        level = {&halves_[half], level.zoom / 2};
    }
    return level;
}

ZoomedPicture::ZoomedPicture() : levels_(std::make_shared<PictureLevels>(QImage())) {}

void ZoomedPicture::setImage(QImage image) {
    levels_ = std::make_shared<PictureLevels>(std::move(image));
}

void ZoomedPicture::setLevels(std::shared_ptr<const PictureLevels> levels) {
    levels_ = levels ? std::move(levels) : std::make_shared<PictureLevels>(QImage());
}

void ZoomedPicture::paint(QPainter& painter, const QRect& area, double zoom) const {
    const PictureLevels::Level level = levels_->levelFor(zoom);
    const double scale = level.zoom / zoom; // level pixels a zoomed pixel
    // At exactly the level's own size, the area is copied pixel for pixel with no smoothing.
    if (scale == 1) {
        painter.drawImage(area, *level.image, area);
        return;
    }
    // The area in zoomed pixels is mapped back to level pixels: zoom 0.3 on level 0.5 gives a
    // scale of 5/3, so an area 300 pixels wide reads 500 level pixels.
    const QRectF source(area.x() * scale, area.y() * scale, area.width() * scale,
                        area.height() * scale);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(area), *level.image, source);
    painter.restore();
}

} // namespace velmora
