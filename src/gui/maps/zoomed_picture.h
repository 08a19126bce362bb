// The map picture drawn at a zoom: as it is at 1:1, smoothly scaled otherwise. Only the part being
// painted is scaled, at paint time, so that a zoom step costs the view's size, not the picture's.
// The picture and its halves are shared by the windows that show the same map file.
#pragma once

#include <QImage>
#include <memory>
#include <vector>

class QPainter;
class QRect;

namespace velmora {

// A picture and its halves, each half the size of the one before: a far zoom is scaled from the
// nearest half at most twice as large, which keeps every source pixel in use, where one smooth
// step from the whole picture would skip most of them. Halves are made when first needed.
class PictureLevels {
public:
    explicit PictureLevels(QImage image);
    const QImage& image() const { return image_; }

    struct Level {
        const QImage* image;
        double zoom; // the level's size against the picture's: 1, 1/2, 1/4...
    };
    // The smallest level at least as large as the picture at `zoom`.
    Level levelFor(double zoom) const;

private:
    static constexpr std::size_t kMostHalves = 16;
    QImage image_;
    mutable std::vector<QImage> halves_;
};

class ZoomedPicture {
public:
    ZoomedPicture();
    void setImage(QImage image);
    void setLevels(std::shared_ptr<const PictureLevels> levels);
    const QImage& image() const { return levels_->image(); }
    const std::shared_ptr<const PictureLevels>& levels() const { return levels_; }

    // Paints the part of the picture at `zoom` that falls in `area` (zoomed pixels).
    void paint(QPainter& painter, const QRect& area, double zoom) const;

private:
    std::shared_ptr<const PictureLevels> levels_;
};

// Half the size of `image`, each pixel the mean of the four it covers.
[[nodiscard]] QImage halved(const QImage& image);

} // namespace velmora
