/*
 * Tests that tile URL templates expand {z}, {x}, {y} and {-y} for a tile, and that
 * checkTileUrlTemplate accepts good templates and refuses bad ones with a reason.
 */
#include "core/app/settings.h"
#include "core/tiles/tile_url.h"

#include <gtest/gtest.h>
#include <vector>

namespace velmora {
namespace {

TEST(TileUrlTest, ExpandsThePlaceholders) {
    struct Case {
        const char* url;
        TileId tile;
        const char* expected;
    };
    const std::vector<Case> cases{
        {kDefaultTileServer, {10, 511, 340}, "https://tile.openstreetmap.org/10/511/340.png"},
        {"http://localhost:8080/{z}/{x}/{-y}.jpg", {3, 4, 2}, "http://localhost:8080/3/4/5.jpg"},
        {"https://a.example/t?x={x}&y={y}&z={z}&again={z}",
         {19, 524287, 0},
         "https://a.example/t?x=524287&y=0&z=19&again=19"},
        {"HTTPS://example.org/{z}{x}{y}{", {0, 0, 0}, "HTTPS://example.org/000{"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(checkTileUrlTemplate(c.url).ok) << c.url;
        EXPECT_EQ(expandTileUrl(c.url, c.tile), c.expected);
    }
}

TEST(TileUrlTest, RefusesATemplateWithAReason) {
    struct Case {
        const char* url;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"https://tile.openstreetmap.org/{x}/{y}.png", "lacks {z},"},
        {"https://tile.example/{z}/{y}.png", "lacks {x},"},
        {"https://tile.example/{z}/{x}.png", "lacks {y},"},
        {"https://tile.example/tiles.png", "lacks {z} and {x} and {y},"},
        {"ftp://tile.example/{z}/{x}/{y}.png", "must start with http:// or https://"},
        {"tile.example/{z}/{x}/{y}.png", "must start with http:// or https://"},
        {"", "must start with http:// or https://"},
        {"https://tile.example/{z}/{x}/{y} .png", "blank or a control character"},
        {"https://tile.example/{z}/{x}/{y}\r\n.png", "blank or a control character"},
    };
    for (const auto& c : cases) {
        const Result result = checkTileUrlTemplate(c.url);
        EXPECT_FALSE(result.ok) << c.url;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.url << ": " << result.error;
    }
}

} // namespace
} // namespace velmora
