// A tile map drawn for a view.
#include "gui/maps/tile_layer.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace velmora {

namespace {

QRectF pixelAligned(const PlacedTile& placed) {
    // Whole pixels on both edges, so that neighbouring tiles meet without a seam.
    const double left = std::round(placed.left);
    const double top = std::round(placed.top);
    return {left, top, std::round(placed.left + placed.size) - left,
            std::round(placed.top + placed.size) - top};
}

} // namespace

TileLayer::TileLayer(TileImagery& imagery, qint64 memoryBytes, QObject* parent)
    : QObject(parent), imagery_(imagery), memory_(memoryBytes) {
    connect(&imagery_, &TileImagery::tileReady, this, &TileLayer::store);
    connect(&imagery_, &TileImagery::tileFailed, this, [this](TileId tile) {
        if (failed_.insert(tile).second) {
            emit changed(); // its parent may stand in for it
        }
    });
}

void TileLayer::store(TileId tile, const QByteArray& bytes) {
    QImage image = QImage::fromData(bytes);
    if (image.isNull()) {
        failed_.insert(tile);
        return;
    }
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                            : QImage::Format_RGB32);
    const auto cost = image.sizeInBytes();
    memory_.insert(tileKey(tile), new QImage(std::move(image)), cost);
    failed_.erase(tile);
    emit changed();
}

// For each tile the imagery has not, its nearest ancestor that it may have: a file that ends at
// zoom 6 around the world but goes deeper around one country still shows the world enlarged.
std::vector<TileId> TileLayer::missingTiles(const std::vector<PlacedTile>& placed) const {
    std::vector<TileId> missing;
    std::set<TileId> listed;
    for (const PlacedTile& p : placed) {
        TileId tile = p.tile;
        while (failed_.count(tile) != 0 && tile.z > imagery_.minZoom()) {
            tile = ancestorOf(tile);
        }
        if (!memory_.contains(tileKey(tile)) && failed_.count(tile) == 0 &&
            listed.insert(tile).second) {
            missing.push_back(tile);
        }
    }
    return missing;
}

void TileLayer::paint(QPainter& painter, const TileView& view) {
    const int tileZoom = tileZoomFor(view.zoom, imagery_.minZoom(), imagery_.maxZoom());
    const std::vector<PlacedTile> placed = tilesCovering(view, tileZoom, 1);
    {
        const QSignalBlocker quiet(this); // tiles answered now are drawn now
        for (int level = 0; level <= tileZoom; ++level) {
            const std::size_t failedBefore = failed_.size();
            imagery_.want(missingTiles(placed));
            if (failed_.size() == failedBefore) {
                break; // no tile refused at once: no ancestor to ask for
            }
        }
    }

    const QRectF window(0, 0, view.width, view.height);
    painter.fillRect(window, kMissingTileColour);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, std::abs(view.zoom - tileZoom) > 1e-6);
    for (const PlacedTile& p : placed) {
        if (pixelAligned(p).intersects(window)) {
            drawTile(painter, p);
        }
    }
    drawAttribution(painter, view);
}

void TileLayer::drawTile(QPainter& painter, const PlacedTile& placed) {
    for (int levels = 0; levels <= placed.tile.z; ++levels) {
        const TileId source = ancestorOf(placed.tile, levels);
        if (const QImage* image = memory_.object(tileKey(source))) {
            const TileSquare square = squareInAncestor(placed.tile, source);
            const double scale = image->width() / double(kTileSize);
            painter.drawImage(pixelAligned(placed), *image,
                              QRectF(square.x * scale, square.y * scale, square.size * scale,
                                     square.size * scale));
            return;
        }
    }
}

void TileLayer::drawAttribution(QPainter& painter, const TileView& view) const {
    const QString text = imagery_.attribution();
    if (text.isEmpty()) {
        return;
    }
    const QFontMetrics metrics(painter.font());
    const int margin = 3;
    const QRect textRect = metrics.boundingRect(text);
    const QRect box(view.width - textRect.width() - 2 * margin,
                    view.height - metrics.height() - 2 * margin, textRect.width() + 2 * margin,
                    metrics.height() + 2 * margin);
    painter.fillRect(box, QColor(255, 255, 255, 200));
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace velmora
