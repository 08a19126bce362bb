/*
 * Encodes object and item reports into the info field of a report, stamped with a UTC time the
 * caller passes. Each encoded case is then fed through the decoder, which must read back the same
 * name, position and symbol without logging errors. Reports that break a rule must be refused by
 * checkObjectReport with its reason, and those same reports must encode to an empty string. Small
 * helpers build the reports by taking a copy and changing one field, so they nest.
 */
#include "core/aprs/decoder.h"
#include "core/objects/object_report.h"
#include "support/fakes.h"
#include "support/monitor_texts.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The stamp uses day, hour and minute only, so this time is written as 140905z and its 30 seconds
// are dropped.
const LocalDateTime kUtc{2026, 12, 14, 9, 5, 30};

ObjectReport object(std::string name, double lat, double lon, std::string symbol = "/$") {
    ObjectReport r;
    r.name = std::move(name);
    r.latitude = lat;
    r.longitude = lon;
    r.symbol = std::move(symbol);
    return r;
}

ObjectReport item(std::string name, double lat, double lon, std::string symbol = "/$") {
    ObjectReport r = object(std::move(name), lat, lon, std::move(symbol));
    r.kind = ObjectKind::Item;
    return r;
}

// Each helper takes the report by value and returns the changed copy, so a call such as
// killed(object(...)) composes without touching the original.
ObjectReport killed(ObjectReport r) {
    r.live = false;
    return r;
}

ObjectReport withFrequency(ObjectReport r, int kHz, std::string comment) {
    r.frequencyKHz = kHz;
    r.comment = std::move(comment);
    return r;
}

ObjectReport moving(ObjectReport r, int course, int speed, std::string comment) {
    r.motion = ObjectMotion{course, speed};
    r.comment = std::move(comment);
    return r;
}

struct EncodingCase {
    ObjectReport report;
    std::string info;
    // What the decoder reads back.
    std::string name, lat, lon, symbol;
};

class Encoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Encoding, WritesTheReport) {
    EXPECT_EQ(encodeObjectReport(GetParam().report, kUtc), GetParam().info);
}

TEST_P(Encoding, DecodesBackToItsNamePositionAndSymbol) {
    testing::RecordingErrorLog errors;
    DecodedReport decoded;
    // The encoded info is wrapped into a monitor line before decoding, and both objects and items
    // are expected to decode as kKindObject.
    const char kind = decodeRX(testing::monitorText(encodeObjectReport(GetParam().report, kUtc)),
                               decoded, errors);
    EXPECT_EQ(kind, kKindObject);
    // The decoder's from field holds the object name without the padding blanks that objects
    // carry.
    EXPECT_EQ(decoded.from, GetParam().name);
    EXPECT_EQ(decoded.Lat, GetParam().lat);
    EXPECT_EQ(decoded.Lon, GetParam().lon);
    EXPECT_EQ(decoded.facts.symbol, GetParam().symbol);
    EXPECT_TRUE(errors.records.empty());
}

// For CP3, 49.058333 is 49 degrees plus 0.058333 times 60, about 3.50 minutes, giving 4903.50N. In
// the same way -72.029167 gives 72 degrees and 1.75 minutes west, so 07201.75W. The symbol table
// character sits between the latitude and the longitude, and the symbol code follows the
// longitude. An asterisk marks a live report and an underscore a killed one. A frequency is
// written as 146.520MHz with one blank before any comment, while course and speed go before the
// comment with no blank. The WATER-ST9 case shows 45.999999 rounding up to 4600.00N, with the
// carry going into the degrees.
INSTANTIATE_TEST_SUITE_P(
    ObjectsAndItems, Encoding,
    ::testing::Values(
        // object names are padded to nine characters; the stamp is day, hour, minute zulu
        EncodingCase{object("CP3", 49.058333, -72.029167), ";CP3      *140905z4903.50N/07201.75W$",
                     "CP3", "4903.50N", "07201.75W", "/$"},
        EncodingCase{object("AIDSTN-12", -33.5, 151.25, "/a"),
                     ";AIDSTN-12*140905z3330.00S/15115.00Ea", "AIDSTN-12", "3330.00S", "15115.00E",
                     "/a"},
        EncodingCase{killed(object("ROAD X", 51.5, -0.125, "\\!")),
                     ";ROAD X   _140905z5130.00N\\00007.50W!", "ROAD X", "5130.00N", "00007.50W",
                     "\\!"},
        EncodingCase{withFrequency(object("NET", 40.0, -105.0, "/r"), 146520, "Tue 7pm"),
                     ";NET      *140905z4000.00N/10500.00Wr146.520MHz Tue 7pm", "NET", "4000.00N",
                     "10500.00W", "/r"},
        EncodingCase{moving(object("BALLOON", 0.0, 0.0, "/O"), 90, 36, "up"),
                     ";BALLOON  *140905z0000.00N/00000.00EO090/036up", "BALLOON", "0000.00N",
                     "00000.00E", "/O"},
        // a name may hold blanks and the live mark inside
        EncodingCase{object("CP*3 X", 10.0, 20.0), ";CP*3 X   *140905z1000.00N/02000.00E$",
                     "CP*3 X", "1000.00N", "02000.00E", "/$"},
        // items: 3 to 9 characters, no padding and no stamp
        EncodingCase{item("AID", -12.75, -77.5, "/+"), ")AID!1245.00S/07730.00W+", "AID",
                     "1245.00S", "07730.00W", "/+"},
        EncodingCase{item("AID 2", 10.0, 20.0, "/+"), ")AID 2!1000.00N/02000.00E+", "AID 2",
                     "1000.00N", "02000.00E", "/+"},
        EncodingCase{killed(item("WATER-ST9", 45.999999, 7.0, "/w")),
                     ")WATER-ST9_4600.00N/00700.00Ew", "WATER-ST9", "4600.00N", "00700.00E", "/w"},
        EncodingCase{withFrequency(item("RPT", 35.0, 139.0, "D#"), 439500, ""),
                     ")RPT!3500.00ND13900.00E#439.500MHz", "RPT", "3500.00N", "13900.00E", "D#"}));

struct RefusalCase {
    ObjectReport report;
    std::string reason;
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

// Refusal and encoding must agree, so any report that checkObjectReport refuses can never be
// written.
TEST_P(Refusal, RefusesWithItsReasonAndWritesNothing) {
    const Result checked = checkObjectReport(GetParam().report);
    EXPECT_FALSE(checked.ok);
    EXPECT_EQ(checked.error, GetParam().reason);
    EXPECT_EQ(encodeObjectReport(GetParam().report, kUtc), "");
}

ObjectReport withComment(ObjectReport r, std::string comment) {
    r.comment = std::move(comment);
    return r;
}

// Object names have 1 to 9 characters and item names 3 to 9. Items may not hold '!' or '_',
// because those are their live and killed marks. No name may hold '|', '~', control characters or
// non-ASCII bytes, or begin or end with a blank. Latitude is limited to ±90 and longitude to ±180,
// and the symbol needs two characters with a valid table character. Course may be 0 to 360. With a
// frequency set, a comment of 33 characters is one too many.
INSTANTIATE_TEST_SUITE_P(
    BadReports, Refusal,
    ::testing::Values(
        RefusalCase{object("", 0, 0), "the name of an object has 1 to 9 characters"},
        RefusalCase{object("CHECKPOINT", 0, 0), "the name of an object has 1 to 9 characters"},
        RefusalCase{item("AB", 0, 0), "the name of an item has 3 to 9 characters"},
        RefusalCase{item("AID!2", 0, 0), "the name of an item cannot hold '!' or '_'"},
        RefusalCase{item("AID_2", 0, 0), "the name of an item cannot hold '!' or '_'"},
        RefusalCase{object("CP|3", 0, 0), "the name holds a character reports cannot carry"},
        RefusalCase{object("CP~3", 0, 0), "the name holds a character reports cannot carry"},
        RefusalCase{object("CP\xe9", 0, 0), "the name holds a character reports cannot carry"},
        RefusalCase{object("CP\r3", 0, 0), "the name holds a character reports cannot carry"},
        RefusalCase{object("CP3 ", 0, 0),
                    "the name of an object neither begins nor ends with a blank"},
        RefusalCase{item(" AID", 0, 0), "the name of an item neither begins nor ends with a blank"},
        RefusalCase{object("CP3", 90.5, 0), "the latitude lies between 90 degrees south and north"},
        RefusalCase{object("CP3", 0, -180.01),
                    "the longitude lies between 180 degrees west and east"},
        RefusalCase{object("CP3", 0, 0, "x$"),
                    "the symbol table is '/', '\\' or an overlay 0-9 or A-Z"},
        RefusalCase{object("CP3", 0, 0, "/"), "the symbol is a table and a code, two characters"},
        RefusalCase{moving(object("CP3", 0, 0), 361, 0, ""),
                    "the course is 1 to 360 degrees, or 0 when unknown"},
        RefusalCase{withComment(object("CP3", 0, 0), "a|b"),
                    "the comment holds a character reports cannot carry"},
        RefusalCase{withFrequency(object("CP3", 0, 0), 146520, std::string(33, 'x')),
                    "the comment is longer than the 32 characters left for it"}));

// The stamp sits right after the ';' and the nine-character padded name, at offset 10. A time of
// 23:59:59 stays 022359 and is not rounded up to the next minute.
TEST(Encoding, StampsTheMinuteOfTheCallersClock) {
    const ObjectReport r = object("CP3", 49.058333, -72.029167);
    EXPECT_EQ(encodeObjectReport(r, {2026, 1, 2, 23, 59, 59}).substr(10, 8), "*022359z");
    EXPECT_EQ(encodeObjectReport(r, {2026, 2, 28, 0, 0, 0}).substr(10, 8), "*280000z");
}

} // namespace
} // namespace velmora
