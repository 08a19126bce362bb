// The .WAY route file: number form, line layouts, reading rules and round trips.
#include "core/route/way_file.h"
#include "support/route_fixtures.h"
#include "support/temp_dir.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace velmora {
namespace {

using testing::routeOf;
using testing::waypoint;

// Non-negative values get a leading blank and negative values a minus sign. A leading zero before
// the point is dropped, a trailing blank always follows, and -0 prints as 0. Up to 15 significant
// digits are written plainly. Beyond that, or for small values like 1e-5, the E form with a signed
// two-digit exponent is used: 123456789012345 stays plain, but 1e15 needs 16 digits and becomes
// 1E+15.
TEST(FormatWayNumber, WritesTheGeneralForm) {
    const std::pair<double, const char*> cases[] = {
        {51.4817512, " 51.4817512 "},
        {-0.1234567, "-.1234567 "},
        {0.5, " .5 "},
        {5, " 5 "},
        {0, " 0 "},
        {-0.0, " 0 "},
        {-72.0, "-72 "},
        {1e-5, " 1E-05 "},
        {-1.5e-7, "-1.5E-07 "},
        {0.0001, " .0001 "},
        {123456789012345.0, " 123456789012345 "},
        {1e15, " 1E+15 "},
        {0.1 + 0.2, " .3 "}, // 15 significant digits
        {1.0 / 3.0, " .333333333333333 "},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(formatWayNumber(value), text) << value;
    }
}

// In the print-zones layout, fields start at columns that are multiples of 14. " 51.4817512 " is
// padded to column 14, and "-.1234567 " ends at column 24 and is padded to 28. The 18-character
// Sydney latitude skips to column 28 and its longitude to 56.
TEST(FormatWayLine, WritesEitherLayout) {
    const WayPointRecord london = waypoint(51.4817512, -0.1234567, 5, "London");
    EXPECT_EQ(formatWayLine(london, WayLineLayout::Compact), " 51.4817512 -.1234567  5 London\r\n");
    EXPECT_EQ(formatWayLine(london, WayLineLayout::PrintZones),
              " 51.4817512   -.1234567      5            London\r\n");
    const WayPointRecord wide = waypoint(-33.8683333333333, 151.209444444444, 120, "Sydney, NSW");
    EXPECT_EQ(formatWayLine(wide, WayLineLayout::PrintZones),
              "-33.8683333333333            151.209444444444            120          "
              "Sydney, NSW\r\n");
}

struct ReadCase {
    const char* name;
    const char* bytes;
    WayPointRecord expected;
};

// Fields may be separated by blanks, tabs or commas, and any line ending is accepted, or none at
// all. A name runs to a comma unless it is quoted, and blanks around it are trimmed.
TEST(ParseWayFile, ReadsTheValuesOfALine) {
    const ReadCase cases[] = {
        {"compact", " 51.4817512 -.1234567  5 London\r\n",
         waypoint(51.4817512, -.1234567, 5, "London")},
        {"zones", " 51.5         -.1           5            Home\r\n",
         waypoint(51.5, -.1, 5, "Home")},
        {"LF only", "1 2 3 A\n", waypoint(1, 2, 3, "A")},
        {"no line end", "1 2 3 A", waypoint(1, 2, 3, "A")},
        {"CR only", "1 2 3 A\r", waypoint(1, 2, 3, "A")},
        {"tabs and commas", "1,\t2 , 3,A\r\n", waypoint(1, 2, 3, "A")},
        {"exponents", "1E-07 -2.5e+01 +4 A\r\n", waypoint(1e-7, -25, 4, "A")},
        {"leading point", "-.5 .25 0 A\r\n", waypoint(-.5, .25, 0, "A")},
        {"name cut at a comma", "1 2 3 Sydney, NSW\r\n", waypoint(1, 2, 3, "Sydney")},
        {"quoted name", "1 2 3 \"Sydney, NSW\" tail\r\n", waypoint(1, 2, 3, "Sydney, NSW")},
        {"name with blanks", "1 2 3   Old  Mill Lane  \r\n", waypoint(1, 2, 3, "Old  Mill Lane")},
        {"no name", "1 2 3\r\n", waypoint(1, 2, 3, "")},
        {"minutes rounded half to even", "1 2 2.5 A\r\n", waypoint(1, 2, 2, "A")},
        {"trailing empty line", "1 2 3 A\r\n\r\n", waypoint(1, 2, 3, "A")},
        {"trailing blank lines", "1 2 3 A\r\n  \r\n\n", waypoint(1, 2, 3, "A")},
    };
    for (const auto& c : cases) {
        const WayFileParse parsed = parseWayFile(c.bytes);
        ASSERT_TRUE(parsed.ok) << c.name;
        ASSERT_EQ(parsed.route.count, 1) << c.name;
        EXPECT_EQ(parsed.route.entries[0], c.expected) << c.name;
    }
}

struct BadCase {
    const char* name;
    const char* bytes;
    std::int16_t linesKept;
};

// Reading stops at the first bad line, returns not ok and keeps the complete lines before it. A
// blank line inside the file is bad, while trailing blank lines are not.
TEST(ParseWayFile, FailuresKeepTheCompleteLines) {
    const BadCase cases[] = {
        {"empty", "", 0},
        {"only blank lines", "\r\n \r\n", 0},
        {"missing minutes", "1 2\r\n", 0},
        {"text for a number", "1 2 3 A\r\nnorth 2 3 B\r\n", 1},
        {"text inside a number", "1 2x 3 A\r\n", 0},
        {"nan", "nan 2 3 A\r\n", 0},
        {"inf", "1 -inf 3 A\r\n", 0},
        {"minutes beyond 16 bits", "1 2 32768 A\r\n", 0},
        {"number out of range", "1 2e400 3 A\r\n", 0},
        {"blank line inside", "1 2 3 A\r\n\r\n1 2 3 B\r\n", 1},
        {"short last line", "1 2 3 A\r\n1 2 3 B\r\n5 6", 2},
    };
    for (const auto& c : cases) {
        const WayFileParse parsed = parseWayFile(c.bytes);
        EXPECT_FALSE(parsed.ok) << c.name;
        EXPECT_EQ(parsed.route.count, c.linesKept) << c.name;
    }
}

std::string linesOf(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        // Each line's name is "P" plus its index, so the last waypoint kept can be identified.
        bytes += formatWayLine(
            waypoint(i, -i, static_cast<std::int16_t>(i), std::string("P") + std::to_string(i)),
            WayLineLayout::Compact);
    }
    return bytes;
}

TEST(ParseWayFile, HoldsAtMost101Waypoints) {
    // A trailing empty line after 101 waypoints is still accepted. A 102nd waypoint line makes the
    // parse fail but keeps the first 101.
    const WayFileParse full = parseWayFile(linesOf(101) + "\r\n");
    EXPECT_TRUE(full.ok);
    EXPECT_EQ(full.route.count, 101);
    EXPECT_EQ(full.route.entries[100].destinationName, "P100");

    const WayFileParse over = parseWayFile(linesOf(102));
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(over.route.count, 101);
    EXPECT_EQ(over.route.entries[100].destinationName, "P100");
}

// Values equal to 15 significant digits, the way the file holds them.
bool equalTo15Digits(double a, double b) {
    char ta[40];
    char tb[40];
    // "%.14e" writes one digit before the point and 14 after, which is 15 significant digits. Two
    // values compare equal when they agree to that precision, which is all the file holds.
    std::snprintf(ta, sizeof ta, "%.14e", a);
    std::snprintf(tb, sizeof tb, "%.14e", b);
    return std::string(ta) == tb;
}

TEST(WayFile, RandomRoutesSurviveWritingAndReading) {
    // A fixed seed makes every run draw the same routes.
    std::mt19937 random(20261212);
    std::uniform_real_distribution<double> lat(-90, 90);
    std::uniform_real_distribution<double> lon(-180, 180);
    // About a quarter of the points lie near zero, which drives the writer into the exponent form.
    std::uniform_real_distribution<double> tiny(-1e-3, 1e-3);
    std::uniform_int_distribution<int> minutes(-32768, 32767);
    std::uniform_int_distribution<int> count(1, kRouteCapacity);
    const std::string letters = "abcXYZ09 .-_'\"/()";
    for (int round = 0; round < 200; ++round) {
        Route route;
        route.count = static_cast<std::int16_t>(count(random));
        for (std::int16_t i = 0; i < route.count; ++i) {
            // The leading "N" keeps a name from starting with a blank, which reading would trim
            // away.
            std::string name = "N";
            for (int k = 0; k < 8; ++k) {
                name += letters[random() % letters.size()];
            }
            name += "e"; // no trailing blank to lose
            const bool small = random() % 4 == 0;
            route.entries[static_cast<std::size_t>(i)] =
                waypoint(small ? tiny(random) : lat(random), small ? tiny(random) : lon(random),
                         static_cast<std::int16_t>(minutes(random)), name);
        }
        // Even rounds use print zones and odd rounds use compact, so both layouts go through the
        // round trip.
        const auto layout = round % 2 ? WayLineLayout::Compact : WayLineLayout::PrintZones;
        const WayFileParse back = parseWayFile(formatWayFile(route, layout));
        ASSERT_TRUE(back.ok);
        ASSERT_EQ(back.route.count, route.count);
        for (std::size_t i = 0; i < static_cast<std::size_t>(route.count); ++i) {
            const auto& a = route.entries[i];
            const auto& b = back.route.entries[i];
            EXPECT_TRUE(equalTo15Digits(a.decimalLat, b.decimalLat)) << a.decimalLat;
            EXPECT_TRUE(equalTo15Digits(a.decimalLon, b.decimalLon)) << a.decimalLon;
            EXPECT_EQ(a.timeFromLast, b.timeFromLast);
            EXPECT_EQ(a.destinationName, b.destinationName);
        }
    }
}

TEST(RouteSummary, NamesFirstAndLastAndCountsTheLegs) {
    EXPECT_EQ(routeSummary(routeOf({waypoint(1, 2, 0, "Home"), waypoint(1, 3, 5, "Mill"),
                                    waypoint(1, 4, 5, "Office")})),
              "from Home to Office using 2 waypoints");
    EXPECT_EQ(routeSummary(routeOf({waypoint(1, 2, 0, "A")})), "from A to A using 0 waypoints");
    // An empty route has no first or last name, so it gives no summary.
    EXPECT_EQ(routeSummary(Route{}), std::nullopt);
}

TEST(ListWayPointFiles, ListsRouteFilesInAnyCaseSorted) {
    const testing::TempDir home;
    const std::filesystem::path directory = home.path() / "routes";
    // A directory with a .WAY name, a file with another extension and a bare "WAY" are all
    // excluded. The rest are sorted regardless of case, so "A.way" comes before "b.WAY".
    std::filesystem::create_directories(directory / "d.WAY");
    for (const char* name : {"b.WAY", "A.way", "c.WAY", "notes.txt", "WAY", ".WAY.bak"}) {
        std::ofstream(directory / name) << "1 2 3 A\r\n";
    }
    EXPECT_EQ(listWayPointFiles(directory), (std::vector<std::string>{"A.way", "b.WAY", "c.WAY"}));
    std::filesystem::remove_all(directory);
    // Once the directory is removed, the listing is empty rather than an error.
    EXPECT_TRUE(listWayPointFiles(directory).empty());
}

TEST(ReadWayFile, MissingFileIsBad) {
    EXPECT_FALSE(readWayFile("/nonexistent/velmora/route.WAY").ok);
}

} // namespace
} // namespace velmora
