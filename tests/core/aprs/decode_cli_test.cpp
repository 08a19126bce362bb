// velmora-decode behind main(): options, cutting the input into lines, files and notes.
#include "core/aprs/decode_cli.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

// In the JSON, "from" carries a trailing space for both callsigns. A status line gives kind "S",
// and the position line gives "B".
const std::string kStatus = "AB1CD>APRS:>Hi";
const std::string kStatusJson = R"({"kind":"S","Lat":"","Lon":"","from":"AB1CD ","digi":"",)"
                                R"("other":"Hi","toStation":"","symbol":"","errors":0})"
                                "\n";
const std::string kPosition = "AB1CD-9>APRS,WIDE1-1:!5130.12N/00007.45W-Test";
const std::string kPositionJson =
    R"({"kind":"B","Lat":"5130.12N","Lon":"00007.45W","from":"AB1CD-9 ","digi":"WIDE1-1",)"
    R"("other":"Test","toStation":"","symbol":"/-","errors":0})"
    "\n";
// A line with no ':' prints this error object on stdout. stderr gets a note with the input name
// and line number.
const std::string kNoColonJson = "{\"error\":\"no ':' after the header\"}\n";

struct Outcome {
    int status = -1;
    std::string out, err;
};

// run feeds input as stdin and captures both streams and the status. The records test takes its
// time of day from the fake clock.
Outcome run(const std::vector<std::string_view>& args, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const testing::FakeClock clock;
    Outcome result;
    result.status = runDecodeCli(args, in, out, err, clock);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// LF, CRLF and a lone CR at the end each end a line. Empty lines print nothing but still count, so
// the bad line after two empty ones is "stdin:3". A bad line prints its error and decoding goes
// on, with status 0.
TEST(DecodeCli, CutsTheInputIntoLines) {
    struct Case {
        const char* name;
        std::string input, out, err;
    };
    const std::string both = kStatusJson + kPositionJson;
    for (const Case& c : {
             Case{"LF", kStatus + "\n" + kPosition + "\n", both, ""},
             Case{"CRLF", kStatus + "\r\n" + kPosition + "\r\n", both, ""},
             Case{"last line without newline", kStatus + "\n" + kPosition, both, ""},
             Case{"last line CR only", kStatus + "\n" + kPosition + "\r", both, ""},
             Case{"empty lines skipped", "\n\r\n" + kStatus + "\n\n\r\n" + kPosition + "\n\n", both,
                  ""},
             Case{"nothing at all", "", "", ""},
             Case{"malformed line, then on", kStatus + "\nnot a packet\r\n" + kPosition,
                  kStatusJson + kNoColonJson + kPositionJson,
                  "velmora-decode: stdin:2: no ':' after the header\n"},
             Case{"empty lines counted in notes", "\n\r\nnot a packet", kNoColonJson,
                  "velmora-decode: stdin:3: no ':' after the header\n"},
         }) {
        const Outcome r = run({}, c.input);
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
    }
}

TEST(DecodeCli, KeepsLinesWholeAcrossReadBlocksAndOutputFlushes) {
    // 15-byte lines: the 64 KiB read blocks end in the middle of a line.
    constexpr int kLines = 9000;
    std::string input, expected;
    for (int i = 0; i < kLines; ++i) {
        input += kStatus + "\n";
        expected += kStatusJson;
    }
    const Outcome r = run({}, input);
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
}

TEST(DecodeCli, MonitorOptionReadsEscapedMonitorTexts) {
    const std::string input = R"( 1:Fm AB1CD To APRS <UI pid=F0 Len=3 PF=0 >[14:03:22]\r>Hi\r)" +
                              std::string("\r\n") + R"(x\q)" + "\n" + kStatus + "\n";
    const Outcome r = run({"--monitor"}, input);
    EXPECT_EQ(r.status, 0);
    // A TNC2 line is no monitor text: it goes to the decoder as written, which refuses it.
    EXPECT_EQ(r.out, kStatusJson + "{\"error\":\"unknown escape after '\\\\'\"}\n" +
                         R"({"kind":"B","Lat":"","Lon":"","from":"","digi":"","other":"",)" +
                         R"("toStation":"","symbol":"","errors":1})" + "\n");
    EXPECT_EQ(r.err, "velmora-decode: stdin:2: unknown escape after '\\'\n");
}

// AB1CD-9>APRS,WIDE1-1,WIDE2-1 heard direct, then through N0DIG-3* with WIDE2-1 left, the
// second as a KISS data frame with its FEND escaped inside the information field.
TEST(DecodeCli, RawOptionReadsAx25FramesInHexWithTheirTrueHeardPath) {
    const std::string direct = "82a0a4a6404060 82846286884072 ae92888a624062 ae92888a644063 "
                               "03f0 3e4869";
    const std::string kiss = "c000 82a0a4a6404060 82846286884072 9c6088928e40e6 ae92888a644063 "
                             "03f0 3edbdc c0";
    // The hex may be split by spaces. A frame wrapped in c0 bytes is read as KISS, and its escaped
    // byte comes back unescaped in "other". "c0 01 00 c0" is no data frame, and non-hex text is
    // refused. The path keeps the mark exactly as heard.
    const Outcome r = run({"--raw"}, direct + "\n" + kiss + "\nc0 01 00 c0\n82a0zz\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, R"({"kind":"S","Lat":"","Lon":"","from":"AB1CD-9 ","digi":"WIDE1-1,WIDE2-1",)"
                     R"("other":"Hi","toStation":"","symbol":"","errors":0})"
                     "\n"
                     R"({"kind":"S","Lat":"","Lon":"","from":"AB1CD-9 ","digi":"N0DIG-3*,WIDE2-1",)"
                     R"("other":"\u00c0","toStation":"","symbol":"","errors":0})"
                     "\n"
                     R"({"error":"no KISS data frame"})"
                     "\n"
                     R"({"error":"not a frame in hex"})"
                     "\n");
    // The same frame as TNC2 gets the guessed mark of the monitor-text path rules.
    EXPECT_NE(run({}, "AB1CD-9>APRS,WIDE1-1,WIDE2-1:>Hi\n").out.find("WIDE1-1,WIDE2-1*"),
              std::string::npos);
}

// Help wins wherever it appears, even after an unknown option, and exits 0. Otherwise an unknown
// "--" option exits 2, prints nothing and decodes nothing. With "-x file --y" the note names only
// --y.
TEST(DecodeCli, HelpAndUnknownOptionsStopBeforeDecoding) {
    struct Case {
        std::vector<std::string_view> args;
        int status;
        bool usage;
        std::string err;
    };
    for (const Case& c : {
             Case{{"--help"}, 0, true, ""},
             Case{{"-h", "--monitor"}, 0, true, ""},
             Case{{"--bogus", "--help"}, 0, true, ""},
             Case{{"--bogus"}, 2, false, "velmora-decode: unknown option --bogus (see --help)\n"},
             Case{{"-x", "file", "--y"},
                  2,
                  false,
                  "velmora-decode: unknown option --y (see --help)\n"},
         }) {
        const Outcome r = run(c.args, kStatus + "\n");
        // Each case is named by its first argument for failure messages.
        const std::string name = std::string(c.args.front());
        EXPECT_EQ(r.status, c.status) << name;
        EXPECT_EQ(
            r.out.starts_with("Usage: velmora-decode [--monitor | --raw] [--records] [FILE...]\n"),
            c.usage)
            << name;
        if (!c.usage) {
            EXPECT_EQ(r.out, "") << name;
        }
        EXPECT_EQ(r.err, c.err) << name;
    }
}

// --records leaves stdout the same and sends the decoder's records to stderr. The information
// field "!bad" is four bytes, which is where Len=4 in the record comes from.
TEST(DecodeCli, RecordsOptionPassesTheDecoderRecordsToStandardError) {
    const std::string input = "AB1CD>APRS:!bad\n";
    const Outcome quiet = run({}, input);
    const Outcome loud = run({"--records"}, input);
    EXPECT_EQ(quiet.out, loud.out);
    EXPECT_NE(loud.out.find("\"errors\":1}"), std::string::npos) << loud.out;
    EXPECT_EQ(quiet.err, "");
    // The record holds the monitor text, with the time of day from the clock.
    EXPECT_NE(
        loud.err.find(" error decodeRX: 1:Fm AB1CD To APRS <UI pid=F0 Len=4 PF=0 >[14:03:22]"),
        std::string::npos)
        << loud.err;
}

// A missing file gives a note and status 1, but the other inputs are still decoded in the order
// given. "-" is stdin, read after the present file. Notes name the file path and its line number.
TEST(DecodeCli, MissingFileIsReportedAndTheOtherInputsAreDecoded) {
    const testing::TempDir dir;
    dir.write("a.txt", kStatus + "\r\nnot a packet\r\n");
    const std::string present = (dir.path() / "a.txt").string();
    const std::string missing = (dir.path() / "missing.txt").string();

    const Outcome r = run({missing, present, "-"}, kPosition + "\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, kStatusJson + kNoColonJson + kPositionJson);
    EXPECT_EQ(r.err, "velmora-decode: cannot open " + missing +
                         ": No such file or directory\n"
                         "velmora-decode: " +
                         present + ":2: no ':' after the header\n");
}

} // namespace
} // namespace velmora
