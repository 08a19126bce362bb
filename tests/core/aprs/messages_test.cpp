// Messages, bulletins, objects and status reports of decodeRX.
#include "decode_helpers.h"

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

// from defaults to the source with the trailing blank the monitor header leaves; Lat, Lon and the
// record count default to empty and zero.
struct ReportCase {
    std::string info;
    char kind;
    std::string toStation, other, from = "AB1CD-9 ";
    std::string Lat = "", Lon = "";
    std::size_t records = 0;
};

// Lets gtest name a failing parameter by its information field rather than by a byte dump of the
// struct.
void PrintTo(const ReportCase& c, std::ostream* out) {
    *out << c.info;
}

class Reports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(Reports, GiveKindAndTexts) {
    const ReportCase& c = GetParam();
    // The path is WIDE2-1 and the destination is "AB1CD-9", which the "~" cases below return as
    // toStation.
    const Decoded d = decode(monitorText(c.info, "WIDE2-1", "AB1CD-9"));
    // The path is the header tables' concern, the symbol, the motion and the comment shown the
    // details'.
    const DecodedReport expected{c.kind, c.Lat,   c.Lon,       c.from,
                                 d.digi, c.other, c.toStation, d.facts};
    // The cast compares only the DecodedReport base, so records stays out of == and is checked on
    // its own.
    EXPECT_EQ(static_cast<const DecodedReport&>(d), expected);
    EXPECT_EQ(d.records.size(), c.records) << d;
}

// A "{" message id gives 'M', even to a BLN addressee. "ack" or a plain text gives 'B', and a BLN
// addressee without an id gives 'U' in either case. Blanks around the addressee are trimmed.
// Without the ":" after the nine-character addressee, one record is written and toStation stays
// empty. In that case other holds the whole text after the type character. In the "~" form the
// second "~" reads as "{".
INSTANTIATE_TEST_SUITE_P(
    Messages, Reports,
    ::testing::Values(
        ReportCase{":AB1CD-9  :Hello{42", 'M', "AB1CD-9", "Hello{42"},
        ReportCase{":BLN1     :Club meeting tonight", 'U', "BLN1", "Club meeting tonight"},
        ReportCase{":bln1     :Club meeting tonight", 'U', "bln1", "Club meeting tonight"},
        ReportCase{":BLN1     :Update{7", 'M', "BLN1", "Update{7"},
        ReportCase{":AB1CD-9  :ack42", 'B', "AB1CD-9", "ack42"},
        ReportCase{":BL       :Short addressee", 'B', "BL", "Short addressee"},
        ReportCase{":  BLNX   :Blanks trimmed", 'U', "BLNX", "Blanks trimmed"},
        ReportCase{":AB1CD-9  Hello{42", 'M', "", "AB1CD-9  Hello{42", "AB1CD-9 ", "", "", 1},
        ReportCase{":AB1CD-9  Hello", 'B', "", "AB1CD-9  Hello", "AB1CD-9 ", "", "", 1},
        ReportCase{"~Hello~42", 'M', "AB1CD-9", "Hello{42"},
        ReportCase{"~Hello", 'B', "AB1CD-9", "Hello"}, ReportCase{"~Hi~1", 'B', "", ""}));

// An object's name, trimmed, becomes from. "*" and "_" read alike, and a text cut short after its
// time stamp writes one record and leaves no position. A status drops a six-digit time stamp
// ending in z, / or h, but keeps "1015002Net" and "10a500zNet" whole. A status that opens with a
// locator followed by a symbol table and code places the sender. The locator "IO91wm" gives
// 5131.25N and 00007.50W, and other keeps the full text.
INSTANTIATE_TEST_SUITE_P(
    ObjectsAndStatus, Reports,
    ::testing::Values(ReportCase{";MEETING  *101500z5130.12N/00007.45W-Club meeting", 'O', "",
                                 "Club meeting", "MEETING", "5130.12N", "00007.45W"},
                      ReportCase{";MEETING  _101500z5130.12N/00007.45W-Club meeting", 'O', "",
                                 "Club meeting", "MEETING", "5130.12N", "00007.45W"},
                      ReportCase{";MEETING  *1015", 'O', "", "", "MEETING", "", "", 1},
                      ReportCase{";MEETING  *101500z", 'O', "", "", "MEETING", "", "", 1},
                      ReportCase{">101500zNet open tonight", 'S', "", "Net open tonight"},
                      ReportCase{">101500/Net open tonight", 'S', "", "Net open tonight"},
                      ReportCase{">Net open tonight", 'S', "", "Net open tonight"},
                      ReportCase{">101500hNet open tonight", 'S', "", "Net open tonight"},
                      ReportCase{">1015002Net", 'S', "", "1015002Net"},
                      ReportCase{">10a500zNet", 'S', "", "10a500zNet"},
                      ReportCase{">101500z", 'S', "", ""}, ReportCase{">", 'S', "", ""},
                      // a status opening with a locator and a symbol places its sender
                      ReportCase{">IO91wm/- Portable", 'S', "", "IO91wm/- Portable", "AB1CD-9 ",
                                 "5131.25N", "00007.50W"},
                      ReportCase{">IO91WM\\nDX: EF2GH IO80AA", 'S', "", "IO91WM\\nDX: EF2GH IO80AA",
                                 "AB1CD-9 ", "5131.25N", "00007.50W"},
                      ReportCase{">IO91WM Portable", 'S', "", "IO91WM Portable"},
                      ReportCase{">IO91WM/", 'S', "", "IO91WM/"},
                      ReportCase{">Portable in IO91WM/-", 'S', "", "Portable in IO91WM/-"}));

// Items are recorded like objects under their names; a name must have 3 to 9 characters.
INSTANTIATE_TEST_SUITE_P(
    Items, Reports,
    ::testing::Values(
        ReportCase{")AID #2!4903.50N/07201.75WA", 'O', "", "", "AID #2", "4903.50N", "07201.75W"},
        ReportCase{")AID #2_4903.50N/07201.75WA", 'O', "", "", "AID #2", "4903.50N", "07201.75W"},
        ReportCase{")X1Y!4903.50N/07201.75WA", 'O', "", "", "X1Y", "4903.50N", "07201.75W"},
        ReportCase{")MyRadio99!4327.00N/00119.00WlOn air", 'O', "", "On air", "MyRadio99",
                   "4327.00N", "00119.00W"},
        ReportCase{")MOBIL!\\5L!!<*e79VsT", 'O', "", "", "MOBIL", "4930.00N", "07245.00W"},
        ReportCase{";MOBIL    *101500z/5L!!<*e7>7P[Club", 'O', "", "Club", "MOBIL", "4930.00N",
                   "07245.00W"},
        ReportCase{")MOBIL!4903.50N/0720", 'O', "", "", "MOBIL"},
        ReportCase{")SH!4903.50N/07201.75WA", 'B', "", "", "AB1CD-9 "},
        ReportCase{")ABCDEFGHIJ!4903.50N/07201.75WA", 'B', "", "", "AB1CD-9 "},
        ReportCase{")NOMARK", 'B', "", "", "AB1CD-9 "}));

} // namespace
} // namespace velmora::testing
