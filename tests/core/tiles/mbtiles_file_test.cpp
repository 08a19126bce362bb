/*
 * Tests opening MBTiles files that writeMbTiles builds in a temporary directory for each test.
 * Tiles are stored by TMS row and read back by XYZ row, and an out-of-range id gives no tile
 * rather than an error. Metadata is parsed into typed fields, and the zooms are taken from the
 * stored tiles when the metadata lacks usable ones. open returns either a file or an error that
 * names the path and the reason, and parseTileBounds is checked on its own.
 */
#include "core/tiles/mbtiles_file.h"
#include "mbtiles_writer.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

using testing::StoredTile;
using testing::writeMbTiles;

// A signature prefix followed by filler, so detectTileFormat can only judge by the prefix.
const std::string kPngBytes = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of a png";
const std::string kJpegBytes = std::string("\xff\xd8\xff\xe0", 4) + "rest of a jpeg";

class MbTilesFileTest : public ::testing::Test {
protected:
    testing::TempDir temp_;
    // Declared after temp_, so it is initialised from a directory that already exists.
    std::filesystem::path dir_ = temp_.path();
};

TEST_F(MbTilesFileTest, ReadsTilesAtTheirXyzRowFlippedFromTheStoredTmsRow) {
    const auto path = dir_ / "map.mbtiles";
    writeMbTiles(path, {{"format", "png"}},
                 {{3, 4, 5, kPngBytes + "3/4/5"},
                  {0, 0, 0, kPngBytes + "world"},
                  {19, 524287, 0, kPngBytes + "south-east corner"}});
    const auto opened = MbTilesFile::open(path);
    ASSERT_TRUE(opened.file) << opened.error;
    struct Case {
        TileId tile;
        std::optional<std::string> expected;
    };
    // Traces: 3/4/2 reads the tile stored at TMS row 5, since 2^3 - 1 - 5 = 2, while 3/4/5 flips
    // to stored row 2 and misses. At zoom 19, stored row 0 is XYZ row 524287. Column 8 at zoom 3
    // (columns 0..7), a negative column, and zooms 31 and -1 all give nullopt.
    const std::vector<Case> cases{
        {{3, 4, 2}, kPngBytes + "3/4/5"}, {{3, 4, 5}, std::nullopt},
        {{0, 0, 0}, kPngBytes + "world"}, {{19, 524287, 524287}, kPngBytes + "south-east corner"},
        {{19, 524287, 0}, std::nullopt},  {{3, 8, 2}, std::nullopt},
        {{3, -1, 2}, std::nullopt},       {{31, 0, 0}, std::nullopt},
        {{-1, 0, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(opened.file->tile(c.tile), c.expected)
            << c.tile.z << "/" << c.tile.x << "/" << c.tile.y;
    }
}

TEST_F(MbTilesFileTest, TellsPngFromJpeg) {
    const auto path = dir_ / "mixed.mbtiles";
    // The metadata says jpg for both tiles, but each tile's format comes from its own bytes.
    writeMbTiles(path, {{"format", "jpg"}}, {{1, 0, 0, kPngBytes}, {1, 1, 0, kJpegBytes}});
    const auto opened = MbTilesFile::open(path);
    ASSERT_TRUE(opened.file) << opened.error;
    EXPECT_EQ(opened.file->metadata().format, "jpg");
    EXPECT_EQ(detectTileFormat(*opened.file->tile({1, 0, 1})), "png");
    EXPECT_EQ(detectTileFormat(*opened.file->tile({1, 1, 1})), "jpg");
    // Bytes with neither signature, and no bytes at all, both give an empty format.
    EXPECT_EQ(detectTileFormat("GIF89a"), "");
    EXPECT_EQ(detectTileFormat(""), "");
}

TEST_F(MbTilesFileTest, ReadsTheMetadata) {
    const auto path = dir_ / "meta.mbtiles";
    writeMbTiles(path,
                 {{"name", "British Isles"},
                  {"format", "png"},
                  {"bounds", "-11,49.5,2.5,61"},
                  {"minzoom", "0"},
                  {"maxzoom", "9"},
                  {"attribution", "Made with GMT"}},
                 {{0, 0, 0, kPngBytes}});
    const auto opened = MbTilesFile::open(path);
    ASSERT_TRUE(opened.file) << opened.error;
    const MbTilesMetadata& metadata = opened.file->metadata();
    EXPECT_EQ(metadata.name, "British Isles");
    EXPECT_EQ(metadata.format, "png");
    EXPECT_EQ(metadata.attribution, "Made with GMT");
    // Bounds are read as west, south, east, north from the comma list.
    ASSERT_TRUE(metadata.bounds);
    EXPECT_DOUBLE_EQ(metadata.bounds->west, -11);
    EXPECT_DOUBLE_EQ(metadata.bounds->south, 49.5);
    EXPECT_DOUBLE_EQ(metadata.bounds->east, 2.5);
    EXPECT_DOUBLE_EQ(metadata.bounds->north, 61);
    EXPECT_EQ(metadata.minZoom, 0);
    EXPECT_EQ(metadata.maxZoom, 9);
}

TEST_F(MbTilesFileTest, TakesTheZoomsFromTheTilesWhenTheMetadataLacksThem) {
    const auto path = dir_ / "bare.mbtiles";
    // A maxzoom that is not a number counts as absent. The tiles are inserted out of zoom order,
    // so the range must come from the minimum and maximum over all of them: 2 and 5.
    writeMbTiles(path, {{"maxzoom", "eleven"}},
                 {{2, 0, 0, kPngBytes}, {5, 0, 0, kPngBytes}, {3, 0, 0, kPngBytes}});
    const auto opened = MbTilesFile::open(path);
    ASSERT_TRUE(opened.file) << opened.error;
    EXPECT_EQ(opened.file->metadata().minZoom, 2);
    EXPECT_EQ(opened.file->metadata().maxZoom, 5);
    // With no bounds entry, the optional stays empty.
    EXPECT_FALSE(opened.file->metadata().bounds);
}

TEST_F(MbTilesFileTest, RefusesAFileThatIsNotMbTiles) {
    const auto text = dir_ / "notes.mbtiles";
    std::ofstream(text) << "This is a text file, not a database.\n";
    const auto otherDatabase = dir_ / "other.mbtiles";
    {
        sqlite3* db = nullptr;
        sqlite3_open(otherDatabase.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE stations (call TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const auto metadataOnly = dir_ / "metadata-only.mbtiles";
    {
        sqlite3* db = nullptr;
        sqlite3_open(metadataOnly.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE metadata (name TEXT, value TEXT)", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    }
    const auto tilesOnly = dir_ / "tiles-only.mbtiles";
    {
        sqlite3* db = nullptr;
        sqlite3_open(tilesOnly.c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row "
                     "INTEGER, tile_data BLOB)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    struct Case {
        std::filesystem::path path;
        const char* reason;
    };
    // Every refusal names the path with "is not an MBTiles file" and gives a reason. Either table
    // alone is not enough, and a missing file or a directory is refused as well.
    const std::vector<Case> cases{
        {text, "not a database"},
        {otherDatabase, "no such table: tiles"},
        {metadataOnly, "no such table: tiles"},
        {tilesOnly, "no such table: metadata"},
        {dir_ / "missing.mbtiles", "no such file"},
        {dir_, "not a file"},
    };
    for (const auto& c : cases) {
        const auto opened = MbTilesFile::open(c.path);
        EXPECT_FALSE(opened.file) << c.path;
        EXPECT_NE(opened.error.find(c.path.string() + " is not an MBTiles file"), std::string::npos)
            << opened.error;
        EXPECT_NE(opened.error.find(c.reason), std::string::npos) << opened.error;
    }
}

TEST(TileBoundsTest, ReadsFourNumbersInRange) {
    // Blanks around the numbers are accepted.
    EXPECT_TRUE(parseTileBounds("-180,-85.0511,180,85.0511"));
    EXPECT_TRUE(parseTileBounds(" -11 , 49.5 , 2.5 , 61 "));
    // Refused: too few or too many numbers, a non-number, empty fields, a longitude past 180, a
    // latitude past 90, west above east (10 to 5), and south above north (10 to 5).
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "-11,49.5,2.5,x", "-190,0,10,10", "10,0,5,10",
                            "0,10,10,5", "0,-91,10,10", ",,,"}) {
        EXPECT_FALSE(parseTileBounds(bad)) << bad;
    }
}

} // namespace
} // namespace velmora
