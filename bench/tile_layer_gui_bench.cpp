// Drawing a tile map: a full repaint of a 1600 x 1000 view from tiles in memory, at a whole and
// at a fractional zoom, and one wheel step (the zoom changes about the pointer and the view is
// drawn again, at first from the parent tiles scaled).
#include "gui/maps/tile_layer.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <map>

namespace velmora {
namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
const LatLon kLondon{51.5074, -0.1278};

// Every tile at once, each a different PNG (so no two decode alike), as a file or a warm
// cache gives them.
class InstantImagery : public TileImagery {
public:
    void want(const std::vector<TileId>& tiles) override {
        for (const TileId& tile : tiles) {
            emit tileReady(tile, png(tile));
        }
    }
    QString attribution() const override { return QStringLiteral("\u00a9 Bench contributors"); }

private:
    QByteArray png(TileId tile) {
        auto& bytes = made_[tile];
        if (bytes.isEmpty()) {
            QImage image(kTileSize, kTileSize, QImage::Format_RGB32);
            image.fill(QColor((tile.x * 37) % 256, (tile.y * 59) % 256, (tile.z * 83) % 256));
            QPainter painter(&image);
            painter.drawLine(0, 0, kTileSize, kTileSize);
            painter.drawText(20, 40,
                             QStringLiteral("%1/%2/%3").arg(tile.z).arg(tile.x).arg(tile.y));
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        return bytes;
    }

    std::map<TileId, QByteArray> made_;
};

void repaint(benchmark::State& state, double zoom) {
    InstantImagery imagery;
    TileLayer layer(imagery);
    QImage target(kWidth, kHeight, QImage::Format_RGB32);
    const TileView view{kLondon, zoom, kWidth, kHeight};
    {
        QPainter painter(&target);
        layer.paint(painter, view); // loads and decodes the tiles once
    }
    for (auto _ : state) {
        QPainter painter(&target);
        layer.paint(painter, view);
    }
    state.counters["tiles_in_memory_MB"] = layer.memoryUsed() / 1e6;
}

void BM_repaintWholeZoom(benchmark::State& state) {
    repaint(state, 12);
}
BENCHMARK(BM_repaintWholeZoom)->Unit(benchmark::kMillisecond);

void BM_repaintFractionalZoom(benchmark::State& state) {
    repaint(state, 12.3);
}
BENCHMARK(BM_repaintFractionalZoom)->Unit(benchmark::kMillisecond);

// A wheel step in: the view zooms by half a level about a point off centre, with the tiles of
// both zooms in memory, and is drawn again.
void BM_wheelStep(benchmark::State& state) {
    InstantImagery imagery;
    TileLayer layer(imagery);
    QImage target(kWidth, kHeight, QImage::Format_RGB32);
    const TileView start{kLondon, 11.8, kWidth, kHeight};
    const TileView zoomed = zoomAbout(start, {1200, 300}, 12.3);
    for (const TileView& view : {start, zoomed}) {
        QPainter painter(&target);
        layer.paint(painter, view);
    }
    for (auto _ : state) {
        QPainter painter(&target);
        layer.paint(painter, zoomAbout(start, {1200, 300}, 12.3));
    }
}
BENCHMARK(BM_wheelStep)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
