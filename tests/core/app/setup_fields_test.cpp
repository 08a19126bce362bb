// Station Setup's rules: the map directory, the values OK refuses and those it asks about.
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

std::string describe(const OwnPositionTexts& typed) {
    return std::string(typed.lat) + "|" + std::string(typed.lon) + "|" + std::string(typed.symbol) +
           "|" + std::string(typed.minutes);
}

TEST(OwnPositionRefusal, AcceptsAPositionInRangeOrNoneAndNamesTheFieldAndRangeOtherwise) {
    const struct {
        OwnPositionTexts typed;
        const char* said; // nullptr: accepted
    } cases[] = {
        {{"51.5208", "-0.125", "/-", "30"}, nullptr},
        {{"", "", "/-", "0"}, nullptr},
        {{"  ", "\t", "\\k", "0"}, nullptr},
        {{"-90", "180", "/>", "1440"}, nullptr},
        {{" 90 ", "-180", "S#", " 1 "}, nullptr},
        {{"90.01", "0", "/-", "30"}, "Latitude must be decimal degrees from -90 to 90"},
        {{"-91", "0", "/-", "30"}, "Latitude must be decimal degrees from -90 to 90"},
        {{"51N", "0", "/-", "30"}, "Latitude must be decimal degrees from -90 to 90"},
        {{"51,5", "0", "/-", "30"}, "Latitude must be decimal degrees from -90 to 90"},
        {{"0", "180.5", "/-", "30"}, "Longitude must be decimal degrees from -180 to 180"},
        {{"0", "-181", "/-", "30"}, "Longitude must be decimal degrees from -180 to 180"},
        {{"0", "east", "/-", "30"}, "Longitude must be decimal degrees from -180 to 180"},
        {{"51.5", "", "/-", "30"}, "Latitude and Longitude must both be set, or both be empty"},
        {{"", "-0.1", "/-", "30"}, "Latitude and Longitude must both be set, or both be empty"},
        {{"51.5", "-0.1", "", "30"}, "Symbol must be two printable characters"},
        {{"51.5", "-0.1", "/", "30"}, "Symbol must be two printable characters"},
        {{"51.5", "-0.1", "/-a", "30"}, "Symbol must be two printable characters"},
        {{"51.5", "-0.1", "/ ", "30"}, "Symbol must be two printable characters"},
        {{"51.5", "-0.1", "/\x7f", "30"}, "Symbol must be two printable characters"},
        {{"51.5", "-0.1", "\xc3\xa9", "30"}, "Symbol must be two printable characters"},
        {{"51.5", "-0.1", "/-", "1441"}, "whole number of minutes from 0 (off) to 1440"},
        {{"51.5", "-0.1", "/-", "2.5"}, "whole number of minutes from 0 (off) to 1440"},
        {{"51.5", "-0.1", "/-", "-5"}, "whole number of minutes from 0 (off) to 1440"},
        {{"51.5", "-0.1", "/-", ""}, "Position beacon must be a whole number of minutes"},
    };
    for (const auto& c : cases) {
        const auto refusal = ownPositionRefusal(c.typed);
        if (c.said == nullptr) {
            EXPECT_EQ(refusal, std::nullopt) << describe(c.typed);
        } else {
            ASSERT_TRUE(refusal.has_value()) << describe(c.typed);
            EXPECT_NE(refusal->find(c.said), std::string::npos) << *refusal;
        }
    }
}

TEST(OwnPositionWarning, AsksAboutABeaconUnderTenMinutesFromAPlaceThatIsSet) {
    const struct {
        OwnPositionTexts typed;
        const char* asked; // nullptr: nothing to ask
    } cases[] = {
        {{"51.5", "-0.1", "/-", "1"},
         "A position beacon every 1 minute is too often for a fixed "
         "station (10 minutes or more). Save it anyway?"},
        {{"51.5", "-0.1", "/-", "9"}, "A position beacon every 9 minutes is too often"},
        {{"51.5", "-0.1", "/-", "0"}, nullptr},
        {{"51.5", "-0.1", "/-", "10"}, nullptr},
        {{"51.5", "-0.1", "/-", "1440"}, nullptr},
        {{"", "", "/-", "5"}, nullptr}, // nothing to beacon
    };
    for (const auto& c : cases) {
        const auto warning = ownPositionWarning(c.typed);
        if (c.asked == nullptr) {
            EXPECT_EQ(warning, std::nullopt) << describe(c.typed);
        } else {
            ASSERT_TRUE(warning.has_value()) << describe(c.typed);
            EXPECT_NE(warning->find(c.asked), std::string::npos) << *warning;
        }
    }
}

} // namespace
} // namespace velmora
