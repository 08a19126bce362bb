// The tile maps' three keys: read with their defaults, written like the others.
#include "core/app/config_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Missing, empty or blank keys give the default server, credit and 500 MB. The cache accepts 1 to
// 1048576. Zero, negative, over-range and non-numeric values fall back to 500 rather than being
// clamped. A '|' in the attribution is read back as ','.
TEST(TileSettings, MissingOrEmptyKeysTakeTheDefaults) {
    struct Case {
        std::string text;
        std::string server;
        std::string attribution;
        unsigned cacheMb;
    };
    const std::string osm = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
    const std::string credit = "\xc2\xa9 OpenStreetMap contributors";
    const Case cases[] = {
        {"CALLSIGN=AB1CD\r\nMAPS_DIR=/maps\r\n", osm, credit, 500},
        {"TILE_SERVER=\r\nTILE_ATTRIBUTION=  \r\nTILE_CACHE_MB=", osm, credit, 500},
        {"TILE_SERVER=http://localhost:8080/{z}/{x}/{y}.png\r\n"
         "TILE_ATTRIBUTION=Tiles by Example|Data by Others\r\nTILE_CACHE_MB=2000",
         "http://localhost:8080/{z}/{x}/{y}.png", "Tiles by Example,Data by Others", 2000},
        {"TILE_CACHE_MB=0", osm, credit, 500},
        {"TILE_CACHE_MB=1", osm, credit, 1},
        {"TILE_CACHE_MB=1048576", osm, credit, 1048576},
        {"TILE_CACHE_MB=1048577", osm, credit, 500},
        {"TILE_CACHE_MB=-5", osm, credit, 500},
        {"TILE_CACHE_MB=lots", osm, credit, 500},
    };
    for (const Case& c : cases) {
        // Non-default values are set first, so the cases show that reading puts the defaults back
        // over them when a key is missing.
        Settings s;
        s.tileServer = "http://previous/{z}/{x}/{y}";
        s.tileAttribution = "previous";
        s.tileCacheMb = 7;
        readConfigText(c.text, s);
        EXPECT_EQ(s.tileServer, c.server) << c.text;
        EXPECT_EQ(s.tileAttribution, c.attribution) << c.text;
        EXPECT_EQ(s.tileCacheMb, c.cacheMb) << c.text;
    }
}

TEST(TileSettings, WrittenKeysReadBack) {
    testing::TempDir dir;
    // Keys that are already in the file must survive the write. The callsign is read back below to
    // check this.
    dir.write("VELMORA.INI", "CALLSIGN=AB1CD\r\nLAST_MONITOR1_MAP=<NONE>\r\n");
    std::vector<ConfigChange> changes{
        {kTileServerKey, "https://tiles.example/{z}/{x}/{y}.png?key=a,b", false},
        {kTileAttributionKey, "\xc2\xa9 Example, and others", false},
        {kTileCacheMbKey, "64", false},
    };
    // The server value holds ',' and '?', and the attribution holds a non-ASCII byte and a comma.
    // Both must read back unchanged.
    ASSERT_TRUE(changeConfigKeys(dir.path(), changes, "/maps").ok);
    Settings s;
    ASSERT_TRUE(readConfig(dir.path(), s).file.ok);
    EXPECT_EQ(s.ownCallsign, "AB1CD");
    EXPECT_EQ(s.tileServer, "https://tiles.example/{z}/{x}/{y}.png?key=a,b");
    EXPECT_EQ(s.tileAttribution, "\xc2\xa9 Example, and others");
    EXPECT_EQ(s.tileCacheMb, 64U);
}

} // namespace
} // namespace velmora
