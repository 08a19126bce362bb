/*
 * Tests the text file of prepared object and item reports, with one pipe-separated line per report
 * under a header comment line. Writing a list and reading the text back must give equal reports
 * and no errors. A bad line is refused with its line number in the message, and the good lines
 * around it are still kept.
 */
#include "core/objects/object_file.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The three reports cover a killed item with course, speed and frequency, an object left at its
// defaults with blanks around its comment, and a nine-character name at the extreme coordinates 90
// and 180.
std::vector<ObjectReport> prepared() {
    ObjectReport aid;
    aid.kind = ObjectKind::Item;
    aid.name = "AID";
    aid.live = false;
    aid.latitude = -12.75;
    aid.longitude = -77.5;
    aid.symbol = "/+";
    aid.motion = ObjectMotion{90, 36};
    aid.frequencyKHz = 146520;
    aid.comment = "Water, first aid";
    ObjectReport cp;
    cp.name = "CP 3";
    cp.latitude = 49.058333;
    cp.longitude = -72.029167;
    cp.comment = "  Aid station # 3  ";
    ObjectReport net;
    net.name = "NET-9CHAR";
    net.latitude = 90;
    net.longitude = 180;
    net.symbol = "\\r";
    net.frequencyKHz = 50125;
    return {aid, cp, net};
}

TEST(ObjectFile, ReadsBackWhatItWrites) {
    const std::string text = writeObjectFile(prepared());
    // Coordinates are written with six decimals, and course and speed as three digits each, so 90
    // and 36 become 090/036. The kHz frequency is written as MHz with three decimals, so 146520
    // becomes 146.520 and 50125 becomes 50.125. Unset fields stay empty, CP 3 is written with the
    // default symbol /$, and the blanks around its comment are kept.
    EXPECT_EQ(text, "# kind|name|live or killed|latitude|longitude|symbol|course/speed|frequency "
                    "MHz|comment\n"
                    "item|AID|killed|-12.750000|-77.500000|/+|090/036|146.520|Water, first aid\n"
                    "object|CP 3|live|49.058333|-72.029167|/$|||  Aid station # 3  \n"
                    "object|NET-9CHAR|live|90.000000|180.000000|\\r||50.125|\n");
    const ObjectFileRead read = readObjectFile(text);
    // Equality with a fresh prepared() shows that reading restores the defaults as well, including
    // CP 3's written /$ symbol.
    EXPECT_EQ(read.objects, prepared());
    EXPECT_TRUE(read.errors.empty());
}

struct BadLineCase {
    std::string line;
    std::string error;
};

class BadLine : public ::testing::TestWithParam<BadLineCase> {};

// The bad line is the fourth line of the text. A comment line and a blank line come before it and
// are skipped but still counted. The good line before it ends in CRLF, and the item after it has
// no final newline.
TEST_P(BadLine, IsRefusedWithItsNumberAndTheGoodOnesKept) {
    const std::string good = "object|CP3|live|1.5|2.5|/$|||\r\n";
    const std::string text =
        "# prepared\n\n" + good + GetParam().line + "\r\nitem|AID|live|1|2|/+|||";
    const ObjectFileRead read = readObjectFile(text);
    ASSERT_EQ(read.objects.size(), 2u);
    EXPECT_EQ(read.objects[0].name, "CP3");
    EXPECT_EQ(read.objects[1].name, "AID");
    // Exactly one error is expected, so no bad line can spill into its neighbours.
    EXPECT_EQ(read.errors, std::vector<std::string>{"line 4: " + GetParam().error});
}

// Both eight and ten fields are refused. The numbers 1e1, nan and an empty field are not accepted
// as positions, and course and speed need three digits each. A frequency needs a dot and fewer
// than four integer digits. The last case reuses CP3 as an item, so a name may not repeat even
// under the other kind.
INSTANTIATE_TEST_SUITE_P(
    ObjectFile, BadLine,
    ::testing::Values(
        BadLineCase{"object|CP4|live|1|2|/$||", "an object line has 9 fields split by '|'"},
        BadLineCase{"object|CP4|live|1|2|/$|||a|b", "an object line has 9 fields split by '|'"},
        BadLineCase{"thing|CP4|live|1|2|/$|||", "the kind is \"object\" or \"item\""},
        BadLineCase{"object|CP4|dead|1|2|/$|||", "the state is \"live\" or \"killed\""},
        BadLineCase{"object|CP4|live|1e1|2|/$|||",
                    "the position is two decimal numbers of degrees"},
        BadLineCase{"object|CP4|live|1|nan|/$|||",
                    "the position is two decimal numbers of degrees"},
        BadLineCase{"object|CP4|live||2|/$|||", "the position is two decimal numbers of degrees"},
        BadLineCase{"object|CP4|live|91|2|/$|||",
                    "the latitude lies between 90 degrees south and north"},
        BadLineCase{"object|CP4|live|1|2|/$|90/36||", "course and speed are written \"CCC/SSS\""},
        BadLineCase{"object|CP4|live|1|2|/$||146,52|",
                    "the frequency is written in MHz, as 146.520"},
        BadLineCase{"object|CP4|live|1|2|/$||1465.2|",
                    "the frequency is written in MHz, as 146.520"},
        BadLineCase{"object|CHECKPOINT|live|1|2|/$|||",
                    "the name of an object has 1 to 9 characters"},
        BadLineCase{"item|A!D|live|1|2|/$|||", "the name of an item cannot hold '!' or '_'"},
        BadLineCase{"object|CP4|live|1|2|/$|||caf\xc3\xa9",
                    "the comment holds a character reports cannot carry"},
        BadLineCase{"item|CP3|live|1|2|/$|||", "\"CP3\" is named on an earlier line"}));

} // namespace
} // namespace velmora
