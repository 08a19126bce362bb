/*
 * Tests the tile grid arithmetic: the tile under a latitude and longitude, row flipping and column
 * wrapping, ancestors and the square a tile fills in them, the choice of a whole tile zoom, and
 * the tiles that cover a view. Columns wrap around the antimeridian, while rows clamp at the
 * projection's north and south limits. tilesCovering places each tile in screen pixels, nearest
 * the view centre first. It lists no tiles when the tile zoom is far deeper than the view's.
 */
#include "core/tiles/tile_grid.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace velmora {
namespace {

TEST(TileGridTest, FindsTheTileOfAPoint) {
    struct Case {
        const char* what;
        LatLon position;
        int z;
        TileId expected;
    };
    const std::vector<Case> cases{
        {"the world tile", {51.5, -0.1}, 0, {0, 0, 0}},
        {"London at zoom 10", {51.5074, -0.1278}, 10, {10, 511, 340}},
        {"Sydney at zoom 12", {-33.8688, 151.2093}, 12, {12, 3768, 2457}},
        {"the antimeridian from the east", {0, 180}, 3, {3, 0, 4}},
        {"the antimeridian from the west", {0, -180}, 3, {3, 0, 4}},
        {"just west of the antimeridian", {0, 179.999}, 3, {3, 7, 4}},
        {"the north limit at zoom 19", {85.0511287, 0}, 19, {19, 262144, 0}},
        {"beyond the north pole's limit", {89, -180}, 19, {19, 0, 0}},
        {"beyond the south pole's limit", {-89, 179.9999999}, 19, {19, 524287, 524287}},
        {"a negative longitude beyond 180", {0, -190}, 2, {2, 3, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tileAt(c.position, c.z), c.expected) << c.what;
    }
}

TEST(TileGridTest, FlipsRowsAndWrapsColumns) {
    EXPECT_EQ(flipTileRow(0, 0), 0);
    EXPECT_EQ(flipTileRow(0, 1), 1);
    // flipTileRow(y, z) gives 2^z - 1 - y, so 8 - 1 - 2 = 5.
    EXPECT_EQ(flipTileRow(2, 3), 5);
    EXPECT_EQ(flipTileRow(5, 3), 2);
    EXPECT_EQ(flipTileRow(0, 19), 524287);
    EXPECT_EQ(wrapTileColumn(8, 3), 0);
    EXPECT_EQ(wrapTileColumn(-1, 3), 7);
    // -17 wraps modulo 8 to 7, and at zoom 0 every column is 0.
    EXPECT_EQ(wrapTileColumn(-17, 3), 7);
    EXPECT_EQ(wrapTileColumn(5, 0), 0);
}

TEST(TileGridTest, FindsAncestorsAndTheSquareATileCoversInThem) {
    struct Case {
        TileId tile;
        int levels;
        TileId ancestor;
        TileSquare square;
    };
    const std::vector<Case> cases{
        {{3, 5, 6}, 0, {3, 5, 6}, {0, 0, 256}},
        {{3, 5, 6}, 1, {2, 2, 3}, {128, 0, 128}},
        {{3, 5, 6}, 2, {1, 1, 1}, {64, 128, 64}},
        {{3, 5, 6}, 3, {0, 0, 0}, {160, 192, 32}},
        {{3, 5, 6}, 9, {0, 0, 0}, {160, 192, 32}},
        {{19, 524287, 0}, 19, {0, 0, 0}, {256 - 256.0 / 524288, 0, 256.0 / 524288}},
    };
    for (const auto& c : cases) {
        const TileId ancestor = ancestorOf(c.tile, c.levels);
        EXPECT_EQ(ancestor, c.ancestor) << c.levels;
        const TileSquare square = squareInAncestor(c.tile, ancestor);
        EXPECT_DOUBLE_EQ(square.x, c.square.x) << c.levels;
        EXPECT_DOUBLE_EQ(square.y, c.square.y) << c.levels;
        EXPECT_DOUBLE_EQ(square.size, c.square.size) << c.levels;
    }
}

TEST(TileGridTest, PicksTheNearestWholeZoomWithinTheSourcesRange) {
    // Rounds to the nearest whole zoom and clamps it to 0..19, or to the range given.
    EXPECT_EQ(tileZoomFor(10.4), 10);
    EXPECT_EQ(tileZoomFor(10.6), 11);
    EXPECT_EQ(tileZoomFor(-3), 0);
    EXPECT_EQ(tileZoomFor(25), 19);
    EXPECT_EQ(tileZoomFor(10, 0, 6), 6);
    EXPECT_EQ(tileZoomFor(1, 3, 6), 3);
}

std::vector<TileId> tilesOf(const std::vector<PlacedTile>& placed) {
    std::vector<TileId> tiles;
    for (const PlacedTile& p : placed) {
        tiles.push_back(p.tile);
    }
    std::sort(tiles.begin(), tiles.end());
    return tiles;
}

TEST(TileGridTest, CoversAViewWrappingAtTheAntimeridian) {
    struct Case {
        const char* what;
        TileView view;
        int tileZoom;
        int margin;
        std::vector<TileId> expected;
    };
    const std::vector<Case> cases{
        {"across the antimeridian",
         {{0, 180}, 2, 512, 256},
         2,
         0,
         {{2, 0, 1}, {2, 0, 2}, {2, 3, 1}, {2, 3, 2}}},
        {"with a margin of one tile",
         {{0, 180}, 2, 512, 256},
         2,
         1,
         {{2, 0, 0},
          {2, 0, 1},
          {2, 0, 2},
          {2, 0, 3},
          {2, 1, 0},
          {2, 1, 1},
          {2, 1, 2},
          {2, 1, 3},
          {2, 2, 0},
          {2, 2, 1},
          {2, 2, 2},
          {2, 2, 3},
          {2, 3, 0},
          {2, 3, 1},
          {2, 3, 2},
          {2, 3, 3}}},
        {"a view wider than the world at zoom 0",
         {{0, 0}, 0, 800, 256},
         0,
         0,
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"the north edge has no rows above it",
         {{85.0511, 10}, 4, 256, 256},
         4,
         1,
         {{4, 6, 0}, {4, 6, 1}, {4, 7, 0}, {4, 7, 1}, {4, 8, 0}, {4, 8, 1}, {4, 9, 0}, {4, 9, 1}}},
        {"zoom 19, one tile exactly",
         {unprojectFromWorld({1000.5 * 256, 2000.5 * 256}, 19), 19, 200, 200},
         19,
         0,
         {{19, 1000, 2000}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tilesOf(tilesCovering(c.view, c.tileZoom, c.margin)), c.expected) << c.what;
    }
}

TEST(TileGridTest, PlacesTilesWhereTheirPixelsShow) {
    const TileView view{{0, 180}, 2.5, 600, 300};
    const std::vector<PlacedTile> placed = tilesCovering(view, 2, 0);
    ASSERT_FALSE(placed.empty());
    for (const PlacedTile& p : placed) {
        // At view zoom 2.5, a zoom-2 tile is drawn 2^0.5 times its 256 pixels.
        EXPECT_NEAR(p.size, 256 * std::sqrt(2.0), 1e-9);
        // The tile's north-west corner shows where the projection puts it (on the nearest copy).
        const LatLon corner = unprojectFromWorld({p.tile.x * 256.0, p.tile.y * 256.0}, 2);
        const ScreenPoint expected = toScreen(view, corner);
        EXPECT_NEAR(p.left, expected.x, 1e-6) << p.tile.x << "," << p.tile.y;
        EXPECT_NEAR(p.top, expected.y, 1e-6) << p.tile.x << "," << p.tile.y;
    }
    // Nearest the centre first: the first tile holds the centre.
    EXPECT_LE(placed.front().left, 300);
    EXPECT_GE(placed.front().left + placed.front().size, 300);
}

TEST(TileGridTest, RefusesATileZoomFarDeeperThanTheView) {
    // A zoom-19 tile zoom under a zoom-0 view gives an empty list, margin or not.
    EXPECT_TRUE(tilesCovering({{0, 0}, 0, 1600, 1000}, 19, 1).empty());
}

} // namespace
} // namespace velmora
