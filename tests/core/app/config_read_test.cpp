// The default configuration file and the reader: keys anywhere in a line, bars, fallbacks.
#include "core/app/config_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The exact text `defaultConfigText` must give for the maps directory "/usr/share/velmora/maps":
// sixteen lines, each ending in CRLF, with the UNPROTO path joined by bars and MY_LAT and MY_LON
// left empty. `writeDefaultConfig` must produce the same bytes on disk.
constexpr const char* kDefaultText = "CALLSIGN=NOCALL-9\r\n"
                                     "TX_ON_PORT=0\r\n"
                                     "UNPROTO=APZVLM|WIDE1-1|WIDE2-1\r\n"
                                     "AGW_WINSOCK_IP=127.0.0.1\r\n"
                                     "AGW_WINSOCK_PORT=8000\r\n"
                                     "BEACON_INTERVAL=2\r\n"
                                     "BEACON_COMMENT=Tracking Without a GPS\r\n"
                                     "LAST_WAYPOINT_MAP=<NONE>\r\n"
                                     "LAST_MONITOR1_MAP=<NONE>\r\n"
                                     "LAST_MONITOR2_MAP=<NONE>\r\n"
                                     "LAST_MONITOR3_MAP=<NONE>\r\n"
                                     "MAPS_DIR=/usr/share/velmora/maps\r\n"
                                     "MY_LAT=\r\n"
                                     "MY_LON=\r\n"
                                     "MY_SYMBOL=/-\r\n"
                                     "POSITION_BEACON_MINUTES=0\r\n";

// Settings as a second start-up finds them: every value set by an earlier reading.
Settings previousSettings() {
    // Every field here differs from both the default text and the reader's fixed fallbacks. After
    // a read, a test can therefore tell three cases apart: a value taken from the file, a
    // fallback, and a value the reader left alone.
    Settings s;
    s.ownCallsign = "OLD-1";
    s.unprotoPort = 4;
    s.unprotoAddress = "OLD,PATH";
    s.agwWinsockIP = "10.0.0.9";
    s.agwPort = "9000";
    s.beaconInterval = "7";
    s.beaconComment = "old comment";
    s.lastWayPointMap = "/old/way.bmp";
    s.lastMonitor1Map = "/old/m1.bmp";
    s.lastMonitor2Map = "/old/m2.bmp";
    s.lastMonitor3Map = "/old/m3.bmp";
    s.mapDir = "/old/maps";
    s.myLat = "1.5";
    s.myLon = "2.5";
    // In C++ source this is the two characters backslash and '>', which is not the default "/-".
    s.mySymbol = "\\>";
    s.positionBeaconMinutes = 9;
    return s;
}

TEST(DefaultConfig, HasTheSixteenLinesInOrder) {
    // An exact string comparison, so key order, the CRLF endings and the empty values after
    // MY_LAT= and MY_LON= are all part of the contract.
    EXPECT_EQ(defaultConfigText("/usr/share/velmora/maps"), kDefaultText);
}

TEST(DefaultConfig, ReadsBackAsTheDefaults) {
    Settings s;
    // Writing the defaults and reading them back must give every default value. The bars the
    // writer puts in UNPROTO come back as commas.
    readConfigText(defaultConfigText("/maps,here"), s);
    EXPECT_EQ(s.ownCallsign, "NOCALL-9");
    EXPECT_EQ(s.unprotoPort, 0);
    EXPECT_EQ(s.unprotoAddress, "APZVLM,WIDE1-1,WIDE2-1");
    EXPECT_EQ(s.agwWinsockIP, "127.0.0.1");
    EXPECT_EQ(s.agwPort, "8000");
    EXPECT_EQ(s.beaconInterval, "2");
    EXPECT_EQ(s.beaconComment, "Tracking Without a GPS");
    EXPECT_EQ(s.lastWayPointMap, "<NONE>");
    EXPECT_EQ(s.lastMonitor3Map, "<NONE>");
    EXPECT_EQ(s.mapDir, "/maps,here"); // a comma in the path survives the bar encoding
    EXPECT_EQ(s.myLat, "");
    EXPECT_EQ(s.myLon, "");
    EXPECT_EQ(s.mySymbol, "/-");
    EXPECT_EQ(s.positionBeaconMinutes, 0);
}

TEST(ReadConfig, KeysMissingFromTheFileFallBackOrKeepTheirValue) {
    Settings s = previousSettings();
    // The file names only CALLSIGN. The checks below split the missing keys into two groups. Most
    // are reset to a fixed fallback. TX_ON_PORT, BEACON_INTERVAL, BEACON_COMMENT and MAPS_DIR keep
    // whatever the Settings already held (4, "7", "old comment", "/old/maps").
    readConfigText("CALLSIGN=AB1CD\r\n", s);
    EXPECT_EQ(s.ownCallsign, "AB1CD");
    // Fixed fallbacks.
    EXPECT_EQ(s.unprotoAddress, "APZVLM,WIDE1-1,WIDE2-1");
    EXPECT_EQ(s.agwWinsockIP, "127.0.0.1");
    EXPECT_EQ(s.agwPort, "8000");
    EXPECT_EQ(s.lastWayPointMap, "<NONE>");
    EXPECT_EQ(s.lastMonitor1Map, "<NONE>");
    EXPECT_EQ(s.lastMonitor2Map, "<NONE>");
    EXPECT_EQ(s.lastMonitor3Map, "<NONE>");
    EXPECT_EQ(s.myLat, "");
    EXPECT_EQ(s.myLon, "");
    EXPECT_EQ(s.mySymbol, "/-");
    EXPECT_EQ(s.positionBeaconMinutes, 0);
    // Previous values.
    EXPECT_EQ(s.unprotoPort, 4);
    EXPECT_EQ(s.beaconInterval, "7");
    EXPECT_EQ(s.beaconComment, "old comment");
    EXPECT_EQ(s.mapDir, "/old/maps");
}

TEST(ReadConfig, FirstStartWithoutMapsDirLeavesItEmpty) {
    Settings s;
    // On default-constructed Settings, the keys that keep their earlier value keep the
    // constructor's values instead: empty strings and port 0.
    readConfigText("CALLSIGN=AB1CD\r\n", s);
    EXPECT_EQ(s.mapDir, "");
    EXPECT_EQ(s.beaconComment, "");
    EXPECT_EQ(s.unprotoPort, 0);
}

// One row of the parameterised suite. `name` becomes the test's suffix through the lambda at the
// end of the instantiation. `text` is passed whole to `readConfigText`. `field` is a pointer to a
// string member of Settings, so one test body can check any string field.
struct LineCase {
    const char* name;
    std::string text;
    std::string Settings::*field;
    std::string expected;
};

class ReadConfigLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadConfigLine, GivesTheValue) {
    Settings s = previousSettings();
    readConfigText(GetParam().text, s);
    // `s.*field` reads the member that the case names from `s`. Because `s` starts from
    // `previousSettings`, an expected "OLD-1" means the line was ignored.
    EXPECT_EQ(s.*GetParam().field, GetParam().expected);
}

// Worked numbers for the cutting rule: "CALLSIGN=" is nine characters. So " CALLSIGN=AB1CD" loses
// " CALLSIGN" and leaves "=AB1CD". "xxCALLSIGN=AB" loses "xxCALLSIGN" and leaves "N=AB".
// "BEACON_COMMENT=x CALLSIGN=y" loses "BEACON_CO" and leaves "MMENT=x CALLSIGN=y". Values are not
// trimmed, so "8001 " keeps its trailing blank. A lone CR ends a line just as LF does.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadConfigLine,
    ::testing::Values(
        LineCase{"BarsAreCommas", "BEACON_COMMENT=On the road| slowly", &Settings::beaconComment,
                 "On the road, slowly"},
        // The key's length is cut from the front wherever the key stands.
        LineCase{"LeadingBlank", " CALLSIGN=AB1CD", &Settings::ownCallsign, "=AB1CD"},
        LineCase{"KeyInsideLine", "xxCALLSIGN=AB", &Settings::ownCallsign, "N=AB"},
        LineCase{"KeysAreCaseSensitive", "callsign=ab1cd", &Settings::ownCallsign, "OLD-1"},
        LineCase{"EmptyValue", "CALLSIGN=", &Settings::ownCallsign, ""},
        LineCase{"MyLat", "MY_LAT=51.4967", &Settings::myLat, "51.4967"},
        LineCase{"MyLon", "MY_LON=-0.1246", &Settings::myLon, "-0.1246"},
        LineCase{"MySymbol", "MY_SYMBOL=/>", &Settings::mySymbol, "/>"},
        LineCase{"MyComment", "MY_COMMENT=Club hut| open Sundays", &Settings::myComment,
                 "Club hut, open Sundays"},
        LineCase{"MyPhg", "MY_PHG=5132", &Settings::myPhg, "5132"},
        // The playback's comment is not the own beacon's.
        LineCase{"MyCommentNotTheRoutes", "BEACON_COMMENT=Tracking Without a GPS",
                 &Settings::myComment, ""},
        LineCase{"LaterLineWins", "UNPROTO=A|B\nUNPROTO=C|D", &Settings::unprotoAddress, "C,D"},
        // A path written before the APZVLM default is kept as it stands.
        LineCase{"OlderPathKept", "UNPROTO=CQ|RELAY|WIDE|WIDE", &Settings::unprotoAddress,
                 "CQ,RELAY,WIDE,WIDE"},
        LineCase{"LinesAreNotTrimmed", "AGW_WINSOCK_PORT=8001 ", &Settings::agwPort, "8001 "},
        LineCase{"LoneCrEndsALine", "BEACON_INTERVAL=5\rMAPS_DIR=/m", &Settings::beaconInterval,
                 "5"},
        LineCase{"LfEndsALine", "MAPS_DIR=/m\nBEACON_INTERVAL=5\n", &Settings::mapDir, "/m"},
        // A line naming two keys feeds both, each cut by its own key's length.
        LineCase{"TwoKeysInALine", "BEACON_COMMENT=x CALLSIGN=y", &Settings::ownCallsign,
                 "MMENT=x CALLSIGN=y"},
        LineCase{"OldSwitchHasNoEffect", "USE_AGW_WINSOCK=1", &Settings::agwWinsockIP,
                 "127.0.0.1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadConfig, PositionBeaconMinutesFromZeroToADayElseOff) {
    // Accepted values run from 0 to 1440 once the surrounding blanks are trimmed, so " 10 " gives
    // 10. A value over 1440, empty, negative, fractional or non-numeric gives 0.
    const std::pair<const char*, int> cases[] = {
        {"0", 0}, {"30", 30}, {" 10 ", 10}, {"1440", 1440}, {"1441", 0},
        {"", 0},  {"-5", 0},  {"2.5", 0},   {"x", 0},
    };
    for (const auto& [text, minutes] : cases) {
        // Each case starts at 9 minutes. A 0 result therefore shows that the reader wrote 0 rather
        // than keeping the earlier value.
        Settings s = previousSettings();
        readConfigText(std::string("POSITION_BEACON_MINUTES=") + text, s);
        EXPECT_EQ(s.positionBeaconMinutes, minutes) << text;
    }
}

TEST(ReadConfig, MessageSoundAndTheNextMessageNumber) {
    // Here "ON" turns the sound on, while "off" and "loud" leave it off. NEXT_MESSAGE_NUMBER
    // accepts 4711 and 99999. It gives 0 for 100000 and for -3.
    const struct {
        const char* lines;
        bool sound;
        int number;
    } cases[] = {
        {"", false, 0},
        {"MESSAGE_SOUND=ON\r\nNEXT_MESSAGE_NUMBER=4711", true, 4711},
        {"MESSAGE_SOUND=off\r\nNEXT_MESSAGE_NUMBER=99999", false, 99999},
        {"MESSAGE_SOUND=loud\r\nNEXT_MESSAGE_NUMBER=100000", false, 0},
        {"NEXT_MESSAGE_NUMBER=-3", false, 0},
    };
    for (const auto& c : cases) {
        Settings s = previousSettings();
        readConfigText(c.lines, s);
        // Streaming the case's text names the failing row in the test output.
        EXPECT_EQ(s.messageSound, c.sound) << c.lines;
        EXPECT_EQ(s.nextMessageNumber, c.number) << c.lines;
    }
}

TEST(ReadConfig, UnprotoPortIsAByteOrZero) {
    // TX_ON_PORT takes a decimal number from 0 to 255 and allows blanks and tabs around it. These
    // all give 0 rather than the earlier 4: 256, a sign, trailing letters, a 0x prefix, and a
    // number too large for any integer type.
    const std::vector<std::pair<std::string, int>> cases{
        {"0", 0},
        {"3", 3},
        {" 7\t", 7},
        {"255", 255},
        {"256", 0},
        {"-1", 0},
        {"", 0},
        {"abc", 0},
        {"1a", 0},
        {"0x10", 0},
        {"99999999999999999999", 0},
    };
    for (const auto& [text, port] : cases) {
        Settings s = previousSettings();
        readConfigText("TX_ON_PORT=" + text, s);
        EXPECT_EQ(s.unprotoPort, port) << "TX_ON_PORT=" << text;
    }
}

// Files written before the key existed, and values nobody wrote, keep the AGW engine.
TEST(ReadConfig, EngineKindIsKissOnlyWhenTheFileSaysSo) {
    // Blanks are trimmed and case is ignored, so " kiss " gives Kiss. The whole word must match,
    // so "KISSES" gives Agw. When the key appears twice, the later line decides.
    const std::vector<std::pair<std::string, EngineKind>> cases{
        {"", EngineKind::Agw},
        {"ENGINE_KIND=KISS", EngineKind::Kiss},
        {"ENGINE_KIND= kiss ", EngineKind::Kiss},
        {"ENGINE_KIND=AGW", EngineKind::Agw},
        {"ENGINE_KIND=KISSES", EngineKind::Agw},
        {"ENGINE_KIND=", EngineKind::Agw},
        {"ENGINE_KIND=KISS\r\nENGINE_KIND=AGW", EngineKind::Agw},
    };
    for (const auto& [text, kind] : cases) {
        Settings s = previousSettings();
        // Starting at Kiss means every Agw expectation proves the reader reset the field itself.
        s.engineKind = EngineKind::Kiss;
        readConfigText(text, s);
        EXPECT_EQ(s.engineKind, kind) << text;
    }
}

// Kilometres unless the file says miles; the value written reads back.
TEST(ReadConfig, DistanceUnitsAreMilesOnlyWhenTheFileSaysSo) {
    // "MI" in any case and with blanks around it gives miles. "MILES" does not. The last row
    // builds its line from `distanceUnitsText`, so the text the writer uses must read back as
    // miles.
    const std::vector<std::pair<std::string, DistanceUnits>> cases{
        {"", DistanceUnits::Kilometres},
        {"DISTANCE_UNITS=MI", DistanceUnits::Miles},
        {"DISTANCE_UNITS= mi ", DistanceUnits::Miles},
        {"DISTANCE_UNITS=KM", DistanceUnits::Kilometres},
        {"DISTANCE_UNITS=MILES", DistanceUnits::Kilometres},
        {std::string("DISTANCE_UNITS=") + distanceUnitsText(DistanceUnits::Miles),
         DistanceUnits::Miles},
    };
    for (const auto& [text, units] : cases) {
        Settings s = previousSettings();
        s.distanceUnits = DistanceUnits::Miles;
        // The first read sets miles from a file. The empty row then shows that a later file
        // without the key returns to kilometres.
        readConfigText("DISTANCE_UNITS=MI\r\n", s); // the previous reading
        readConfigText(text, s);
        EXPECT_EQ(s.distanceUnits, units) << text;
    }
}

// The history is kept unless the file turns it off, for 30 days unless it says how many.
TEST(ReadConfig, HistoryIsKeptFor30DaysUnlessTheFileSaysOtherwise) {
    struct Case {
        std::string text;
        bool keep;
        int days;
    };
    // Only OFF, trimmed and in any case, turns the history off; an unknown word keeps it on. For
    // HISTORY_DAYS, 7 and 36500 are taken, while 0, 36501 and -3 fall back to 30.
    const Case cases[] = {
        {"", true, 30},
        {"KEEP_HISTORY=OFF", false, 30},
        {"KEEP_HISTORY= off ", false, 30},
        {"KEEP_HISTORY=ON\r\nHISTORY_DAYS=7", true, 7},
        {"KEEP_HISTORY=maybe", true, 30},
        {"HISTORY_DAYS=0", true, 30},
        {"HISTORY_DAYS=36500", true, 36500},
        {"HISTORY_DAYS=36501", true, 30},
        {"HISTORY_DAYS=-3", true, 30},
    };
    for (const Case& c : cases) {
        Settings s = previousSettings();
        // These seeds differ from every expected value. Each true or 30 therefore shows that the
        // reader reset the field.
        s.keepHistory = false;
        s.historyDays = 1;
        readConfigText(c.text, s);
        EXPECT_EQ(s.keepHistory, c.keep) << c.text;
        EXPECT_EQ(s.historyDays, c.days) << c.text;
    }
}

TEST(ReadConfig, SplitsLinesAtEveryKindOfEnd) {
    using Lines = std::vector<std::string_view>;
    // CR, LF and CRLF each end one line, and a CRLF counts as a single end. For example,
    // "a\r\nb\r\n" gives two lines, but "a\r\rb" has an empty line between a and b. A final line
    // end adds no empty line, so "\r\n\n" gives two empty lines and empty input gives none.
    EXPECT_EQ(splitConfigLines(""), Lines{});
    EXPECT_EQ(splitConfigLines("a\r\nb\r\n"), (Lines{"a", "b"}));
    EXPECT_EQ(splitConfigLines("a\nb"), (Lines{"a", "b"}));
    EXPECT_EQ(splitConfigLines("a\r\rb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(splitConfigLines("\r\n\n"), (Lines{"", ""}));
}

TEST(ReadConfigFile, FindsTheFileUnderAnyCaseOfItsName) {
    // Each name gets a fresh directory, so only one spelling of the file exists in each pass.
    for (const char* name : {"velmora.ini", "VELMORA.INI", "Velmora.Ini"}) {
        testing::TempDir dir;
        dir.write(name, "CALLSIGN=AB1CD\r\n");
        Settings s;
        const ReadConfigResult result = readConfig(dir.path(), s);
        EXPECT_TRUE(result.file.ok) << name;
        EXPECT_TRUE(result.hasCallsign) << name;
        EXPECT_EQ(s.ownCallsign, "AB1CD") << name;
    }
}

TEST(ReadConfigFile, NoCallsignIsReported) {
    // All three rows report no callsign: a file without the key, a file with an empty value, and
    // an empty file.
    const std::vector<std::string> files{"TX_ON_PORT=1\r\n", "CALLSIGN=\r\n", ""};
    for (const std::string& text : files) {
        testing::TempDir dir;
        dir.write("VELMORA.INI", text);
        Settings s;
        EXPECT_FALSE(readConfig(dir.path(), s).hasCallsign) << text;
    }
}

TEST(ReadConfigFile, AMissingFileIsAFailureAndKeepsThePreviousCallsign) {
    testing::TempDir dir;
    Settings s = previousSettings();
    // The directory holds no file. The read fails with an error naming "velmora.ini", yet
    // `hasCallsign` stays true because `s` already held "OLD-1". The AGW port still moves from
    // "9000" to the "8000" fallback, so fallbacks apply even without a file.
    const ReadConfigResult result = readConfig(dir.path(), s);
    EXPECT_FALSE(result.file.ok);
    EXPECT_NE(result.file.error.find("velmora.ini"), std::string::npos);
    EXPECT_TRUE(result.hasCallsign);
    EXPECT_EQ(s.agwPort, "8000");
}

TEST(WriteDefaultConfig, CreatesTheUpperCaseName) {
    testing::TempDir dir;
    // The default file is written under the upper-case name, and `findConfigFile` then returns
    // that path.
    ASSERT_TRUE(writeDefaultConfig(dir.path(), "/usr/share/velmora/maps").ok);
    EXPECT_EQ(dir.read("VELMORA.INI"), kDefaultText);
    EXPECT_EQ(findConfigFile(dir.path()), dir.path() / "VELMORA.INI");
}

TEST(WriteDefaultConfig, FailsInAMissingDirectory) {
    testing::TempDir dir;
    // The "absent" subdirectory is never created, so the write has nowhere to go. The error text
    // names the file.
    const Result result = writeDefaultConfig(dir.path() / "absent", "");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("VELMORA.INI"), std::string::npos);
}

} // namespace
} // namespace velmora
