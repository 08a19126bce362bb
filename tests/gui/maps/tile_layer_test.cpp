// Drawing a view of a tile map: a station's position lands on its pixel of a known tile, a
// loading tile shows its parent scaled, missing ones are grey, memory stays bounded.
#include "core/tiles/mbtiles_file.h"
#include "gui/maps/tile_layer.h"
#include "gui/maps/tile_mbtiles_imagery.h"
#include "support/temp_dir.h"
#include "tile_test_server.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>

namespace velmora {
namespace {

// The one marked pixel's colour and its position inside the marked tile, in tile pixels from the
// top-left corner.
const QColor kMark(255, 0, 0);
constexpr int kMarkX = 100;
constexpr int kMarkY = 60;

// Encodes an image as PNG bytes in memory, the form in which tile sources hand tiles over.
QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An MBTiles file whose one tile at zoom 3, x 4, y 2 is white with one red pixel.
std::filesystem::path writeMarkedMbTiles(const testing::TempDir& dir) {
    // The standard 256-pixel tile size, which the world-pixel arithmetic in the tests below
    // assumes.
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(Qt::white);
    tile.setPixelColor(kMarkX, kMarkY, kMark);
    const QByteArray bytes = pngOf(tile);
    const auto path = dir.path() / "marked.mbtiles";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Metadata rows giving PNG format, zooms 0 to 3 and an attribution, next to one tile row.
    sqlite3_exec(db,
                 "CREATE TABLE metadata (name TEXT, value TEXT);"
                 "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER,"
                 " tile_data BLOB);"
                 "INSERT INTO metadata VALUES ('format', 'png'), ('minzoom', '0'),"
                 " ('maxzoom', '3'), ('attribution', 'Test imagery');",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // Stored as TMS counts rows: from the south, 7 - 2.
    sqlite3_prepare_v2(db, "INSERT INTO tiles VALUES (3, 4, 5, ?1)", -1, &insert, nullptr);
    // SQLITE_TRANSIENT makes SQLite copy the blob during the bind, so `bytes` need not outlive the
    // statement.
    sqlite3_bind_blob(insert, 1, bytes.constData(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return path;
}

// Filled black first, so any pixel the layer leaves unpainted stays black and shows up in a colour
// check.
QImage render(TileLayer& layer, const TileView& view) {
    QImage image(view.width, view.height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    layer.paint(painter, view);
    return image;
}

// At zoom 3 the world is 8 * 256 = 2048 pixels wide; tile x 4 begins at world x 1024 and row 2 at
// world y 512. The station therefore sits at world (1124.5, 572.5), the middle of the marked
// pixel, so flooring its screen point cannot slip onto a neighbour.
TEST(TileLayerTest, AStationLandsOnThePixelItsPositionGivesOnAKnownTile) {
    testing::TempDir dir;
    auto opened = MbTilesFile::open(writeMarkedMbTiles(dir));
    ASSERT_TRUE(opened.file) << opened.error;
    MbTilesImagery imagery(std::move(opened.file));
    TileLayer layer(imagery);
    // The middle of the marked pixel, as a station's latitude and longitude.
    const LatLon station = unprojectFromWorld({4 * 256 + kMarkX + 0.5, 2 * 256 + kMarkY + 0.5}, 3);
    struct Case {
        const char* what;
        TileView view;
    };
    const std::vector<Case> cases{
        {"centred on the station", {station, 3, 400, 300}},
        {"station off centre", {unprojectFromWorld({1100.3, 600.7}, 3), 3, 333, 222}},
        {"station near the left edge", {unprojectFromWorld({1300.5, 560.2}, 3), 3, 600, 200}},
    };
    for (const Case& c : cases) {
        const QImage image = render(layer, c.view);
        const ScreenPoint point = toScreen(c.view, station);
        const QPoint pixel(static_cast<int>(std::floor(point.x)),
                           static_cast<int>(std::floor(point.y)));
        ASSERT_TRUE(image.rect().contains(pixel)) << c.what;
        // Two pixels right and two up must be white, so the red comes from the single marked pixel
        // at exactly this point.
        EXPECT_EQ(image.pixelColor(pixel), kMark) << c.what;
        EXPECT_EQ(image.pixelColor(pixel + QPoint(2, 0)), QColor(Qt::white)) << c.what;
        EXPECT_EQ(image.pixelColor(pixel + QPoint(0, -2)), QColor(Qt::white)) << c.what;
    }
}

// Imagery that answers the tiles it has at once and leaves the others loading.
class HeldImagery : public TileImagery {
public:
    // What the imagery holds, by tile; want() delivers these at once.
    std::map<TileId, QByteArray> tiles;
    // Every tile asked for, in order, duplicates included.
    std::vector<TileId> asked;
    bool refuseOthers = false; // as a file does: what it has not it never will

    // Emits tileReady during the call for tiles it holds; the others get no signal and so stay
    // loading, unless refuseOthers is set, in which case they fail at once.
    void want(const std::vector<TileId>& wanted) override {
        for (const TileId& tile : wanted) {
            asked.push_back(tile);
            if (const auto found = tiles.find(tile); found != tiles.end()) {
                emit tileReady(tile, found->second);
            } else if (refuseOthers) {
                emit tileFailed(tile);
            }
        }
    }
    QString attribution() const override { return QStringLiteral("\u00a9 Test contributors"); }
};

// Each quarter of the tile has its own colour, so a test can tell which quarter of a parent tile
// was enlarged into a child.
QImage quadrants() {
    QImage image(256, 256, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 128, 128, Qt::blue);
    painter.fillRect(128, 0, 128, 128, Qt::yellow);
    painter.fillRect(0, 128, 128, 128, Qt::green);
    painter.fillRect(128, 128, 128, 128, Qt::magenta);
    return image;
}

TEST(TileLayerTest, ALoadingTileShowsItsParentScaledAndAMissingOneGrey) {
    HeldImagery imagery;
    imagery.tiles[{1, 0, 0}] = pngOf(quadrants());
    TileLayer layer(imagery);
    // The north-west quarter of the world at zoom 1, then zoomed in to 2 where nothing loads.
    const TileView atOne{unprojectFromWorld({256, 256}, 1), 1, 512, 512};
    render(layer, atOne);
    ASSERT_TRUE(layer.holds({1, 0, 0}));
    // At zoom 2 the world is 1024 pixels and this view shows all 16 tiles. None loads, so each of
    // the four children of 1/0/0 shows one quarter of it at twice its size.
    const TileView atTwo{unprojectFromWorld({512, 512}, 2), 2, 1024, 1024};
    const QImage image = render(layer, atTwo);
    struct Case {
        const char* what;
        QPoint pixel;
        QColor expected;
    };
    const std::vector<Case> cases{
        {"tile 2/0/0: the parent's north-west quarter", {100, 100}, Qt::blue},
        {"tile 2/1/0: the parent's north-east quarter", {300, 100}, Qt::yellow},
        {"tile 2/0/1: the parent's south-west quarter", {100, 300}, Qt::green},
        {"tile 2/1/1: the parent's south-east quarter", {300, 300}, Qt::magenta},
        {"tile 2/3/3: no parent loaded", {900, 900}, kMissingTileColour},
        {"tile 2/2/0: no parent loaded", {600, 20}, kMissingTileColour},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(image.pixelColor(c.pixel), c.expected) << c.what;
    }
    // The parent is drawn in its place, yet 2/1/1 itself must still have been asked for.
    EXPECT_NE(std::find(imagery.asked.begin(), imagery.asked.end(), TileId{2, 1, 1}),
              imagery.asked.end());
}

// With refuseOthers, every tile not held fails at once, so the layer must climb past failed
// ancestors to the nearest one that exists.
TEST(TileLayerTest, ATileTheImageryHasNotShowsItsNearestAncestorEnlarged) {
    HeldImagery imagery;
    imagery.refuseOthers = true;
    imagery.tiles[{1, 0, 0}] = pngOf(quadrants());
    imagery.tiles[{3, 1, 1}] = pngOf(quadrants());
    TileLayer layer(imagery);
    // Straight in at zoom 3 over the north-west quarter of the world: only 3/1/1 is there.
    const TileView view{unprojectFromWorld({1024, 1024}, 3), 3, 2048, 2048};
    const QImage image = render(layer, view);
    struct Case {
        const char* what;
        QPoint pixel;
        QColor expected;
    };
    const std::vector<Case> cases{
        {"3/1/1 itself, its north-west quarter", {256 + 10, 256 + 10}, Qt::blue},
        {"3/1/1 itself, its south-east quarter", {256 + 200, 256 + 200}, Qt::magenta},
        {"3/0/0: from 1/0/0's north-west quarter", {10, 10}, Qt::blue},
        {"3/2/2: from 1/0/0's south-east quarter", {512 + 10, 512 + 10}, Qt::magenta},
        {"3/3/0: from 1/0/0's north-east quarter", {768 + 10, 10}, Qt::yellow},
        {"3/4/0: 1/1/0 is not there either", {1024 + 10, 10}, kMissingTileColour},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(image.pixelColor(c.pixel), c.expected) << c.what;
    }
}

TEST(TileLayerTest, KeepsDecodedTilesWithinItsMemoryBound) {
    HeldImagery imagery;
    const QByteArray png = pngOf(quadrants());
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 32; ++y) {
            imagery.tiles[{5, x, y}] = png;
        }
    }
    // Room for 12 decoded 256-by-256 tiles at 4 bytes a pixel: 3,145,728 bytes. A 1600-by-1000
    // view at zoom 5 touches up to 8 columns by 5 rows, or 40 tiles, so even one frame needs more
    // than the bound allows.
    const qint64 bound = 12 * 256 * 256 * 4;
    TileLayer layer(imagery, bound);
    // The world at zoom 5 is 8192 pixels wide, so 90 degrees of longitude is 2048 pixels and no
    // two 1600-pixel views overlap; each frame brings in tiles the layer has not decoded yet.
    for (double lon : {-150.0, -60.0, 30.0, 120.0}) {
        render(layer, {{20, lon}, 5, 1600, 1000});
        // Something must stay decoded, so the bound cannot be met by keeping nothing.
        EXPECT_GT(layer.memoryUsed(), 0);
        EXPECT_LE(layer.memoryUsed(), bound);
    }
}

TEST(TileLayerTest, CreditsTheImageryInTheBottomRightCorner) {
    // Empty imagery leaves every tile missing, so the only dark pixels should be the attribution
    // text.
    HeldImagery imagery;
    TileLayer layer(imagery);
    const QImage image = render(layer, {{0, 0}, 4, 640, 480});
    const auto darkPixels = [&](QRect area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                // Lightness below 100 counts as dark.
                count += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
            }
        }
        return count;
    };
    // QRect takes x, y, width and height, so this is the 200-by-30 strip ending at the view's
    // right and bottom edges.
    EXPECT_GT(darkPixels({440, 450, 200, 30}), 10);
    // All the rows above the strip, across the whole width.
    EXPECT_EQ(darkPixels({0, 0, 640, 440}), 0);
    // The left part of the bottom strip, where no credit may be drawn.
    EXPECT_EQ(darkPixels({0, 450, 300, 30}), 0);
}

} // namespace
} // namespace velmora
