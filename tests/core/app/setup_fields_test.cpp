// Station Setup's rules: the map directory, the values OK refuses and those it asks about.
#include "core/app/setup_fields.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Trimming removes at most one trailing '/' or '\', so "/srv/maps//" keeps one slash. Input
// shorter than two characters is refused, and the two-byte sequence counts as one character here.
// On its own it is refused like "/", and followed by a slash it loses only the slash.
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
    // The typed text is streamed so a failing case names itself.
    for (const Case& c : cases) {
        EXPECT_EQ(trimMapDirectory(c.typed), c.taken) << c.typed;
    }
}

// setupRefusal checks the fields in order and reports only the first wrong one. The "1.2.3" with
// "x" KISS case shows this: the address is reported and the port is never reached. Accepted values
// include a lowercase callsign, a port padded with spaces, host names, ports 1 and 65535, and
// intervals 1 and 1440.
TEST(SetupRefusal, AcceptsUsableValuesAndNamesTheFieldOfTheFirstWrongOne) {
    // The six texts are, in order: callsign, unproto port, unproto address, engine address, engine
    // port and beacon interval. The case failures further down show this order.
    const StationSetupTexts good{"AB1CD-9",   "0",    "APZVLM,WIDE1-1,WIDE2-1",
                                 "127.0.0.1", "8000", "30"};
    const struct {
        // A seventh element sets the engine kind. Without it the messages name AGW. With Kiss they
        // name KISS, but the refusal still points at the AgwWinsockIP and AgwPort fields.
        StationSetupTexts typed;
        std::optional<SetupField> field; // nullopt: accepted
        // The empty default is unused for accepted cases. For a refused case it would match any
        // text, since find("") is 0.
        const char* said = "";
    } cases[] = {
        {good, std::nullopt},
        {{"ab1cd", " 15 ", "APRS", "localhost", "65535", "1"}, std::nullopt},
        {{"W1AW", "1", "APZVLM", "::1", "1", "1440"}, std::nullopt},
        {{"", "0", "APRS", "localhost", "8000", "2"}, SetupField::Callsign, "enter a callsign"},
        {{"N0CALL-99", "0", "APRS", "h", "8000", "2"}, SetupField::Callsign, "SSID from 0 to 15"},
        {{"TOOLONGCALL-1", "0", "APRS", "h", "8000", "2"}, SetupField::Callsign, "1 to 6"},
        {{"AB CD", "0", "APRS", "h", "8000", "2"}, SetupField::Callsign, "Callsign"},
        {{"AB1CD-9", "abc", "APRS", "h", "8000", "2"}, SetupField::UnprotoPort, "0 to 15"},
        {{"AB1CD-9", "16", "APRS", "h", "8000", "2"}, SetupField::UnprotoPort, "Unproto port"},
        {{"AB1CD-9", "0", "GARBAGE PATH!!", "h", "8000", "2"},
         SetupField::UnprotoAddress,
         "Unproto address"},
        {{"AB1CD-9", "0", "APRS,A,B,C,D,E,F,G,H,I", "h", "8000", "2"},
         SetupField::UnprotoAddress,
         "at most 8"},
        {{"AB1CD-9", "0", "APRS", "hello world", "8000", "2"},
         SetupField::AgwWinsockIP,
         "AGW WinSock IP must be"},
        {{"AB1CD-9", "0", "APRS", "h", "abc", "2"}, SetupField::AgwPort, "AGW Port"},
        {{"AB1CD-9", "0", "APRS", "h", "0", "2"}, SetupField::AgwPort, "1 to 65535"},
        {{"AB1CD-9", "0", "APRS", "h", "65536", "2"}, SetupField::AgwPort, "AGW Port"},
        {{"AB1CD-9", "0", "APRS", "h", "8000", "0"}, SetupField::BeaconInterval, "1 to 1440"},
        {{"AB1CD-9", "0", "APRS", "h", "8000", "1441"}, SetupField::BeaconInterval, "minutes"},
        {{"AB1CD-9", "0", "APRS", "h", "8000", "2.5"},
         SetupField::BeaconInterval,
         "Route playback beacon"},
        {{"AB1CD-9", "0", "APRS", "1.2.3", "x", "2", EngineKind::Kiss},
         SetupField::AgwWinsockIP,
         "KISS TNC IP must be"},
        {{"AB1CD-9", "0", "APRS", "h", "x", "2", EngineKind::Kiss},
         SetupField::AgwPort,
         "KISS Port must be"},
    };
    for (const auto& c : cases) {
        const auto refusal = setupRefusal(c.typed);
        const std::string typed = std::string(c.typed.callsign) + "|" +
                                  std::string(c.typed.unprotoAddress) + "|" +
                                  std::string(c.typed.engineAddress);
        if (!c.field) {
            // Streamed operands are evaluated only when the check fails, which here means a
            // refusal exists, so refusal->text never reads an empty optional.
            EXPECT_EQ(refusal.has_value(), false) << typed << ": " << refusal->text;
            continue;
        }
        // ASSERT stops this test at the first missing refusal, so the dereferences that follow
        // never touch an empty optional.
        ASSERT_TRUE(refusal.has_value()) << typed;
        EXPECT_EQ(refusal->field, *c.field) << typed;
        // Only a fragment of the message is matched, so wording around it can change without
        // breaking the test.
        EXPECT_NE(refusal->text.find(c.said), std::string::npos) << refusal->text;
    }
}

// describe joins the four texts with '|' for failure messages, so an empty field shows as two bars
// side by side.
std::string describe(const OwnPositionTexts& typed) {
    return std::string(typed.lat) + "|" + std::string(typed.lon) + "|" + std::string(typed.symbol) +
           "|" + std::string(typed.minutes);
}

// Latitude and longitude may both be empty, and whitespace counts as empty. Otherwise both must be
// set. The ranges are inclusive, so -90, 90, -180 and 180 pass, and surrounding spaces are
// trimmed. The symbol must be exactly two printable ASCII characters, so space, DEL and non-ASCII
// bytes fail. The interval is a whole number from 0 to 1440, and empty gets its own message.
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
    // Cases with said set to nullptr must give no refusal. The others must give one whose text
    // contains said.
    for (const auto& c : cases) {
        const auto refusal = ownPositionRefusal(c.typed);
        if (c.said == nullptr) {
            EXPECT_FALSE(refusal.has_value()) << describe(c.typed);
        } else {
            ASSERT_TRUE(refusal.has_value()) << describe(c.typed);
            EXPECT_NE(refusal->text.find(c.said), std::string::npos) << refusal->text;
        }
    }
}

// longest is exactly kMaxPositionCommentLength long. With a PHG value the comment may be 7
// characters shorter: length N-7 passes and N-6 fails, so PHG and comment share one limit. A PHG
// value is four digits, trimmed. The comment refuses '|', '~', tab and non-ASCII bytes.
TEST(OwnBeaconRefusal, TakesFourPhgDigitsOrNoneAndAShortPlainComment) {
    const std::string longest(kMaxPositionCommentLength, 'x');
    const struct {
        std::string phg;
        std::string comment;
        std::optional<SetupField> field; // nullopt: accepted
    } cases[] = {
        {"", "", std::nullopt},
        {"5132", "Club hut, open Sundays", std::nullopt},
        {" 0000 ", "", std::nullopt},
        {"9998", "", std::nullopt},
        {"", longest, std::nullopt},
        {"5132", longest.substr(7), std::nullopt},
        {"5132", longest.substr(6), SetupField::MyComment},
        {"", longest + "x", SetupField::MyComment},
        {"513", "", SetupField::MyPhg},
        {"51320", "", SetupField::MyPhg},
        {"5139", "", SetupField::MyPhg}, // directivity runs 0 (omni) to 8
        {"PHG5", "", SetupField::MyPhg},
        {"51 2", "", SetupField::MyPhg},
        {"", "pipe | here", SetupField::MyComment},
        {"", "tilde ~", SetupField::MyComment},
        {"", "tab\there", SetupField::MyComment},
        {"", "caf\xc3\xa9", SetupField::MyComment},
    };
    for (const auto& c : cases) {
        const auto refusal = ownBeaconRefusal(c.phg, c.comment);
        // The field wrapped as an optional is compared with the expected optional, so a wrong
        // field and an unexpected acceptance both fail this one check.
        EXPECT_EQ(refusal ? std::optional(refusal->field) : std::nullopt, c.field)
            << c.phg << " / " << c.comment;
    }
}

// mapDirRefusal trims the text, then needs an existing directory. Each refusal names the MapDir
// field and says "Map directory".
TEST(MapDirRefusal, TakesOnlyAFolderThatExists) {
    // The temp directory stands in as a folder sure to exist on the host.
    const std::filesystem::path here = std::filesystem::temp_directory_path();
    const struct {
        std::string typed;
        bool taken;
    } cases[] = {
        {here.string(), true},
        {" " + here.string() + " ", true},
        {(here / "no such maps folder 71").string(), false},
        {"", false},
        {"  ", false},
        {"/etc/hostname", false}, // a file, not a folder
    };
    // The /etc/hostname case expects a refusal whether that file exists or not, since either way
    // there is no folder there.
    for (const auto& c : cases) {
        const auto refusal = mapDirRefusal(c.typed);
        EXPECT_EQ(!refusal.has_value(), c.taken) << c.typed;
        if (refusal) {
            EXPECT_EQ(refusal->field, SetupField::MapDir);
            EXPECT_NE(refusal->text.find("Map directory"), std::string::npos) << refusal->text;
        }
    }
}

// Only what the connection is made with asks for a new one: a new connection beacons again.
TEST(LinkChanges, TheEngineAndTheLoginReconnectOnlyForWhatTheyConnectWith) {
    // with starts from the same callsign with APRS-IS on and applies one change, so each case
    // differs from base in one field only.
    const auto with = [](auto change) {
        Settings s;
        s.ownCallsign = "AB1CD-9";
        s.aprsIsOn = true;
        change(s);
        return s;
    };
    const Settings base = with([](Settings&) {});
    const struct {
        const char* what;
        Settings after;
        bool engine;
        bool login;
    } cases[] = {
        {"nothing", base, false, false},
        {"comment", with([](Settings& s) { s.myComment = "Club hut"; }), false, false},
        {"route comment", with([](Settings& s) { s.beaconComment = "x"; }), false, false},
        {"interval", with([](Settings& s) { s.positionBeaconMinutes = 60; }), false, false},
        {"path", with([](Settings& s) { s.unprotoAddress = "APRS"; }), false, false},
        {"sending", with([](Settings& s) { s.aprsIsSend = false; }), false, false},
        {"kind", with([](Settings& s) { s.engineKind = EngineKind::Kiss; }), true, false},
        {"address", with([](Settings& s) { s.agwWinsockIP = "10.0.0.2"; }), true, false},
        {"port", with([](Settings& s) { s.agwPort = "8001"; }), true, false},
        {"callsign", with([](Settings& s) { s.ownCallsign = "AB1CD-7"; }), false, true},
        {"internet off", with([](Settings& s) { s.aprsIsOn = false; }), false, true},
        {"server", with([](Settings& s) { s.aprsIsServer = "a.example:14580"; }), false, true},
        {"passcode", with([](Settings& s) { s.aprsIsPasscode = "123"; }), false, true},
        {"filter", with([](Settings& s) { s.aprsIsFilter = "b/AB1CD*"; }), false, true},
        {"position", with([](Settings& s) { s.myLat = "51.5"; }), false, true},
    };
    // The engine flag follows only engine kind, address and port. The login flag follows callsign,
    // APRS-IS on, server, passcode, filter and own position. Comments, interval, path and the send
    // flag move neither.
    for (const auto& c : cases) {
        EXPECT_EQ(engineConnectionChanged(base, c.after), c.engine) << c.what;
        EXPECT_EQ(aprsIsLoginChanged(base, c.after), c.login) << c.what;
    }
    // A filter of the user's own does not follow the position.
    const Settings filtered = with([](Settings& s) { s.aprsIsFilter = "b/AB1CD*"; });
    Settings moved = filtered;
    moved.myLat = "51.5";
    // Unlike the "position" case, which starts from the default filter, only the filter differs
    // between these two settings.
    EXPECT_FALSE(aprsIsLoginChanged(filtered, moved));
}

// A warning appears only when a position is set and the interval is 1 to 9 minutes. 0 (off), 10 or
// more, or an empty position give nothing. The text uses "minute" for 1 and "minutes" otherwise.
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
            // The warning is an optional string, matched by fragment.
            EXPECT_NE(warning->find(c.asked), std::string::npos) << *warning;
        }
    }
}

} // namespace
} // namespace velmora
