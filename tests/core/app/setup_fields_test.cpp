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

TEST(SetupRefusal, AcceptsUsableValuesAndSaysWhatIsWrongOtherwise) {
    const struct {
        const char* callsign;
        const char* port;
        const char* interval;
        const char* said; // nullptr: accepted
    } cases[] = {
        {"AB1CD-9", "8000", "2", nullptr},          {"AB1CD-9", " 1 ", "0", nullptr},
        {"AB1CD-9", "65535", "30", nullptr},        {"", "8000", "2", "callsign"},
        {"   ", "8000", "2", "callsign"},           {"AB1CD-9", "abc", "2", "AGW Port"},
        {"AB1CD-9", "0", "2", "AGW Port"},          {"AB1CD-9", "65536", "2", "AGW Port"},
        {"AB1CD-9", "-1", "2", "AGW Port"},         {"AB1CD-9", "8000", "xyz", "Beacon Interval"},
        {"AB1CD-9", "8000", "", "Beacon Interval"}, {"AB1CD-9", "8000", "2.5", "Beacon Interval"},
    };
    for (const auto& c : cases) {
        const auto refusal = setupRefusal(c.callsign, c.port, c.interval);
        if (c.said == nullptr) {
            EXPECT_EQ(refusal, std::nullopt) << c.callsign << "|" << c.port << "|" << c.interval;
        } else {
            ASSERT_TRUE(refusal.has_value()) << c.callsign << "|" << c.port << "|" << c.interval;
            EXPECT_NE(refusal->find(c.said), std::string::npos) << *refusal;
        }
    }
}

} // namespace
} // namespace velmora
