// The shared byte-text helpers: ASCII-only case, blank trimming, padding, whole numbers.
#include "core/app/ascii_text.h"

#include <gtest/gtest.h>
#include <vector>

namespace velmora {
namespace {

TEST(AsciiText, CaseTouchesOnlyAsciiLetters) {
    // The two bytes above 127 stay unchanged, and {, `, @ and [, which border the letter ranges,
    // are not shifted either.
    std::string text = "ab1cd-9 \xe9\xc9z{`@[";
    makeUpperAscii(text);
    EXPECT_EQ(text, "AB1CD-9 \xe9\xc9Z{`@[");
    EXPECT_EQ(lowerAscii('Q'), 'q');
    EXPECT_EQ(lowerAscii('\xc9'), '\xc9');
}

// Each row checks whole equality, prefix and suffix of part within text, all without regard to
// ASCII case. A part longer than the text matches none of the three, and empty against empty
// matches all three.
TEST(AsciiText, ComparesWithoutRegardToCase) {
    struct Case {
        std::string_view text;
        std::string_view part;
        bool equals, starts, ends;
    };
    const std::vector<Case> cases{
        {"velmora.ini", "VELMORA.INI", true, true, true},
        {"trip.Way", ".WAY", false, false, true},
        {"ackX", "ACK", false, true, false},
        {"ac", "ACK", false, false, false},
        {"\xe9", "\xc9", false, false, false}, // no case beyond ASCII
        {"", "", true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(equalsNoCase(c.text, c.part), c.equals) << c.text << " " << c.part;
        EXPECT_EQ(startsWithNoCase(c.text, c.part), c.starts) << c.text << " " << c.part;
        EXPECT_EQ(endsWithNoCase(c.text, c.part), c.ends) << c.text << " " << c.part;
    }
}

// Names equal apart from case are not less in either order, and a prefix sorts before the longer
// name, so ab comes before ABC.
TEST(AsciiText, OrdersNamesWithoutRegardToCase) {
    EXPECT_TRUE(lessNoCase("alpha", "Beta"));
    EXPECT_FALSE(lessNoCase("Beta", "alpha"));
    EXPECT_FALSE(lessNoCase("ABC", "abc"));
    EXPECT_TRUE(lessNoCase("ab", "ABC"));
    EXPECT_TRUE(lessNoCase("z", "\xe9")); // bytes above 127 sort after ASCII
}

// Only spaces count as blanks: tabs and inner spaces stay, and text of spaces alone becomes empty.
TEST(AsciiText, TrimsBlanksOnly) {
    EXPECT_EQ(trimBlanks("  AB1CD  "), "AB1CD");
    EXPECT_EQ(trimBlanks("AB 1"), "AB 1");
    EXPECT_EQ(trimBlanks("\tAB\t"), "\tAB\t");
    EXPECT_EQ(trimBlanks("   "), "");
    EXPECT_EQ(trimBlanks(""), "");
}

// The limit is inclusive, so 65535 passes and 65536 does not. Spaces and tabs may surround the
// digits, but a newline, a sign, a hex prefix, inner text or more digits than any integer holds
// give no number.
TEST(AsciiText, ReadsWholeNumbersUpToALimit) {
    const std::vector<std::pair<std::string_view, std::optional<unsigned>>> cases{
        {"0", 0u},     {"8000", 8000u}, {" \t65535\t ", 65535u},
        {"65536", {}}, {"", {}},        {"  ", {}},
        {"+1", {}},    {"-1", {}},      {"1 2", {}},
        {"12a", {}},   {"0x10", {}},    {"99999999999999999999", {}},
        {"\n80", {}},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(parseWholeNumber(text, 65535), value) << "'" << text << "'";
    }
}

// Like whole numbers, plus one optional minus and a decimal point. -.125 and 7. are read, and 90
// is the bound on either side. Exponents, commas, letters, nan, inf and a lone - or . are refused.
TEST(AsciiText, ReadsDecimalDegreesUpToALimit) {
    const std::vector<std::pair<std::string_view, std::optional<double>>> cases{
        {"51.5", 51.5},    {"-0.125", -0.125}, {" \t-.125\t ", -0.125},
        {"90", 90.0},      {"-90", -90.0},     {"7.", 7.0},
        {"90.000001", {}}, {"-91", {}},        {"", {}},
        {"  ", {}},        {"+1", {}},         {"1e1", {}},
        {"51,5", {}},      {"51.5N", {}},      {"5 1", {}},
        {"nan", {}},       {"inf", {}},        {"-", {}},
        {".", {}},         {"\n51", {}},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(parseDecimalDegrees(text, 90), value) << "'" << text << "'";
    }
}

struct PadCase {
    std::string text;
    std::uint16_t length;
    std::string expected;
};

// padr fills with spaces on the right or cuts to the length. A trailing space counts toward the
// length, and an embedded NUL byte is kept.
TEST(Padr, PadsOrCutsToExactLength) {
    const PadCase cases[] = {
        {"AB1CD-9", 9, "AB1CD-9  "},
        {"AB1CD-9 ", 9, "AB1CD-9  "},
        {"ABCDEFGHIJKL", 9, "ABCDEFGHI"},
        {"AB1CD-9", 0, ""},
        {"", 3, "   "},
        {"123456789", 9, "123456789"},
        {std::string("A\0B", 3), 4, std::string("A\0B ", 4)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(padr(c.text, c.length), c.expected) << c.text << " to " << c.length;
    }
}

TEST(Padr, HandlesTheWidestLength) {
    // 65535 is the largest value the std::uint16_t length can hold.
    EXPECT_EQ(padr("x", 65535).size(), 65535u);
}

} // namespace
} // namespace velmora
