// Station Setup's rule for the map directory.
#include "core/app/setup_fields.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(TrimMapDirectory, DropsOneTrailingSlashFromTwoCharactersOn) {
    struct Case {
        std::string typed;
        std::optional<std::string> taken;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"/", std::nullopt},
        {"\xc3\xa9", std::nullopt},
        {"/m", "/m"},
        {"//", "/"},
        {"/srv/maps/", "/srv/maps"},
        {"C:\\maps\\", "C:\\maps"},
        {"/srv/maps//", "/srv/maps/"},
        {"\xc3\xa9/", "\xc3\xa9"},
        {"/srv/maps", "/srv/maps"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimMapDirectory(c.typed), c.taken) << c.typed;
    }
}

} // namespace
} // namespace velmora
