// Calibration files: their fields, their name beside the picture, and reading them.
#include "core/geo/map_info.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The London calibration in the parser's field order: two corners, each as latitude then
// longitude, and then the title. These are the same corners londonMap sets.
const MapInfo kLondon{"51.40.00N", "000.45.00W", "51.20.00N", "000.15.00E", "Greater London"};

// One parse case: a name for failure messages, the raw file bytes, and the MapInfo the parse must
// give.
struct CalibrationCase {
    const char* name;
    const char* bytes;
    MapInfo expected;
};

// Fields split at commas and at CR or LF alike, blank lines and outer blanks drop away, and the
// hemisphere letter is upper-cased. Each pair of coordinate fields fills one corner, and its N/S
// or E/W letter chooses the slot. So "longitude first" reads the same, and a second latitude in
// one pair overwrites the first and leaves that corner's longitude empty while ok stays true. A
// quoted title may hold a comma; an unquoted title ends at its first comma, and text after a
// closing quote is dropped.
TEST(ParseMapCalibration, ReadsTheFiveFieldsInAnyLayout) {
    const CalibrationCase cases[] = {
        {"one line", "51.40.00N,000.45.00W,51.20.00N,000.15.00E,Greater London\r\n", kLondon},
        {"five lines", "51.40.00N\r\n000.45.00W\r\n51.20.00N\r\n000.15.00E\r\nGreater London\r\n",
         kLondon},
        {"three lines", "51.40.00N,000.45.00W\r\n51.20.00N,000.15.00E\r\nGreater London\r\n",
         kLondon},
        {"longitude first", "000.45.00W,51.40.00N,000.15.00E,51.20.00N,Greater London", kLondon},
        {"lower case", "51.40.00n,000.45.00w,51.20.00n,000.15.00e,Greater London", kLondon},
        {"blanks and LF", "  51.40.00N ,  000.45.00W\n\n51.20.00N,000.15.00E\n  Greater London  ",
         kLondon},
        {"quoted",
         "\"51.40.00N\",\"000.45.00W\",\"51.20.00N\",\"000.15.00E\",\"London, UK\"",
         {"51.40.00N", "000.45.00W", "51.20.00N", "000.15.00E", "London, UK"}},
        {"title cut at a comma",
         "51.40.00N,000.45.00W,51.20.00N,000.15.00E,London, UK",
         {"51.40.00N", "000.45.00W", "51.20.00N", "000.15.00E", "London"}},
        {"after the closing quote",
         "51.40.00N,000.45.00W,51.20.00N,000.15.00E,\"Map\" v2,x",
         {"51.40.00N", "000.45.00W", "51.20.00N", "000.15.00E", "Map"}},
        {"title kept as written",
         "51.40.00N,000.45.00W,51.20.00N,000.15.00E,south Coast",
         {"51.40.00N", "000.45.00W", "51.20.00N", "000.15.00E", "south Coast"}},
        {"later field wins",
         "51.40.00N,52.00.00N,51.20.00N,000.15.00E,T",
         {"52.00.00N", "", "51.20.00N", "000.15.00E", "T"}},
        {"empty title after a comma",
         "51.40.00N,000.45.00W,51.20.00N,000.15.00E,",
         {"51.40.00N", "000.45.00W", "51.20.00N", "000.15.00E", ""}},
        {"southern hemisphere",
         "33.40.00S,151.00.00E,34.00.00S,151.30.00E,Sydney",
         {"33.40.00S", "151.00.00E", "34.00.00S", "151.30.00E", "Sydney"}},
    };
    for (const auto& c : cases) {
        const MapInfoParse parsed = parseMapCalibration(c.bytes);
        EXPECT_TRUE(parsed.ok) << c.name;
        EXPECT_EQ(parsed.info, c.expected) << c.name;
    }
}

// Four fields are too few, whether or not empty lines follow them. An opening quote that is never
// closed also leaves the file short of five fields.
TEST(ParseMapCalibration, FewerThanFiveFieldsIsBad) {
    for (const char* bytes : {"", "\r\n\r\n", "51.40.00N,000.45.00W,51.20.00N,000.15.00E",
                              "51.40.00N,000.45.00W,51.20.00N,000.15.00E\r\n\r\n",
                              "\"51.40.00N,000.45.00W,51.20.00N,000.15.00E,Title"}) {
        EXPECT_FALSE(parseMapCalibration(bytes).ok) << bytes;
    }
}

// The picture's name is cut at its first point, not its last, so south.coast.jpg looks for
// south.inf. A name with no point just gains .inf.
TEST(CalibrationFileName, CutsAtTheFirstPoint) {
    EXPECT_EQ(calibrationFileName("london.bmp"), "london.inf");
    EXPECT_EQ(calibrationFileName("south.coast.jpg"), "south.inf");
    EXPECT_EQ(calibrationFileName("plain"), "plain.inf");
}

// Each case gets its own TempDir. directory_ binds to home_.path() during construction, which
// works because home_ is declared first and so is built first.
class CalibrationFiles : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& bytes) { home_.write(name, bytes); }
    testing::TempDir home_;
    const std::filesystem::path& directory_ = home_.path();
};

// The picture itself is never written; only the .inf file beside it is read.
TEST_F(CalibrationFiles, ReadsTheFileBesideThePicture) {
    write("south.inf", "51.40.00N,000.45.00W,51.20.00N,000.15.00E,Greater London\r\n");
    EXPECT_EQ(readMapCalibration(directory_ / "south.coast.jpg"), kLondon);
}

// A file named in capitals is still found for a lower-case picture name, so names match without
// regard to case even where the file system cares.
TEST_F(CalibrationFiles, MatchesTheNameWithoutRegardToCase) {
    write("LONDON.INF", "51.40.00N,000.45.00W,51.20.00N,000.15.00E,Greater London\r\n");
    EXPECT_EQ(readMapCalibration(directory_ / "london.bmp"), kLondon);
}

TEST_F(CalibrationFiles, MissingOrShortFilesGiveNothing) {
    EXPECT_EQ(readMapCalibration(directory_ / "london.bmp"), std::nullopt);
    write("short.inf", "51.40.00N,000.45.00W,51.20.00N\r\n");
    EXPECT_EQ(readMapCalibration(directory_ / "short.bmp"), std::nullopt);
    std::filesystem::create_directory(directory_ / "folder.inf");
    EXPECT_EQ(readMapCalibration(directory_ / "folder.bmp"), std::nullopt);
    EXPECT_EQ(readMapCalibration(directory_ / "nowhere" / "x.bmp"), std::nullopt);
}

} // namespace
} // namespace velmora
