// Drawing a tile map: a full repaint of a 1600 x 1000 view from tiles in memory, at a whole and
// at a fractional zoom; one wheel step (the zoom changes about the pointer and the view is drawn
// again, at first from the parent tiles scaled); the first paint of a view whose tiles are in
// the disk cache of the online service (a fresh start), and of one from the bundled MBTiles file.
#include "gui/maps/tile_fetcher.h"
#include "gui/maps/tile_layer.h"
#include "gui/maps/tile_mbtiles_imagery.h"
#include "gui/maps/tile_test_server.h"
#include "support/temp_dir.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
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

// Lets events run until every tile of the view and its margin has come (or a generous deadline has
// passed).
bool paintWhenLoaded(TileLayer& layer, const TileView& view, QImage& target) {
    const int tileZoom = tileZoomFor(view.zoom);
    const auto tiles = tilesCovering(view, tileZoom, 1);
    QElapsedTimer deadline;
    deadline.start();
    while (deadline.elapsed() < 30000) {
        {
            QPainter painter(&target);
            layer.paint(painter, view);
        }
        const bool all = std::all_of(tiles.begin(), tiles.end(),
                                     [&](const PlacedTile& p) { return layer.holds(p.tile); });
        if (all) {
            return true;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return false;
}

TileFetcherOptions fetcherOptions(const testing::TileTestServer& server,
                                  const testing::TempDir& cache) {
    return {server.urlTemplate(), QStringLiteral("Bench"),
            QString::fromStdString(cache.path().string()), qint64{500} * 1024 * 1024,
            tileUserAgent(QStringLiteral("0.0.0"))};
}

// Each iteration is a fresh start: a new fetcher and layer over a disk cache that holds every
// tile of the view, fresh, so that nothing goes to the server.
void BM_firstPaintFromTheDiskCache(benchmark::State& state) {
    testing::TileTestServer server;
    QByteArray png;
    {
        InstantImagery make;
        QObject::connect(&make, &TileImagery::tileReady,
                         [&](TileId, const QByteArray& bytes) { png = bytes; });
        make.want({{12, 2047, 1361}});
    }
    server.answer = [&](const testing::HttpRequest&) {
        return testing::HttpResponse{
            200, "OK", {{"Content-Type", "image/png"}, {"Cache-Control", "max-age=86400"}}, png};
    };
    testing::TempDir cache;
    QImage target(kWidth, kHeight, QImage::Format_RGB32);
    const TileView view{kLondon, 12, kWidth, kHeight};
    {
        TileFetcher fetcher(fetcherOptions(server, cache));
        TileLayer layer(fetcher);
        if (!paintWhenLoaded(layer, view, target)) {
            state.SkipWithError("the tiles did not come");
            return;
        }
    }
    const std::size_t served = server.requests().size();
    for (auto _ : state) {
        TileFetcher fetcher(fetcherOptions(server, cache));
        TileLayer layer(fetcher);
        if (!paintWhenLoaded(layer, view, target)) {
            state.SkipWithError("the tiles did not come from the cache");
            return;
        }
    }
    state.counters["server_requests_after_warm_up"] =
        static_cast<double>(server.requests().size() - served);
}
BENCHMARK(BM_firstPaintFromTheDiskCache)->Unit(benchmark::kMillisecond);

void BM_firstPaintFromTheBundledMbTiles(benchmark::State& state) {
    const std::filesystem::path path = std::filesystem::path(VELMORA_MAPS_DIR) / "world.mbtiles";
    QImage target(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        auto opened = MbTilesFile::open(path);
        if (!opened.file) {
            state.SkipWithError(opened.error.c_str());
            return;
        }
        MbTilesImagery imagery(std::move(opened.file));
        TileLayer layer(imagery);
        QPainter painter(&target);
        layer.paint(painter, {{53.5, -3.0}, 6.5, kWidth, kHeight});
    }
}
BENCHMARK(BM_firstPaintFromTheBundledMbTiles)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
