// The JSON lines of velmora-decode, and the whole line path from input to output.
#include "core/aprs/decode_json.h"
#include "core/aprs/line_decoder.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(DecodeJson, EscapesQuotesBackslashesControlAndHighBytes) {
    std::string out;
    // The NUL is appended after construction because building a std::string from a char pointer
    // stops at the first NUL, which would drop it.
    appendJsonString(std::string("a\"b\\c\r\x01\x7f\xe9z") + '\0', out);
    EXPECT_EQ(out, R"("a\"b\\c\u000d\u0001\u007f\u00e9z\u0000")");
}

// decode appends one line per call to the same out, so the three lines accumulate in order. A
// short position still returns ok with empty fields and "errors":1. A line without a header
// returns not ok and only an error object.
TEST(LineDecoder, WritesOneObjectPerLineWithTheRecordCount) {
    testing::RecordingErrorLog records;
    LineDecoder lines(LineDecoder::Input::Tnc2, "20:51:59", records);
    std::string out;
    EXPECT_TRUE(lines.decode("AB1CD-9>APRS,WIDE1-1,WIDE2-1:!5130.12N/00007.45W-Test", out).ok);
    EXPECT_TRUE(lines.decode("AB1CD-9>APRS:!5130.1", out).ok);
    EXPECT_FALSE(lines.decode("garbage", out).ok);
    EXPECT_EQ(out,
              R"({"kind":"B","Lat":"5130.12N","Lon":"00007.45W","from":"AB1CD-9 ",)"
              R"("digi":"WIDE1-1,WIDE2-1*","other":"Test","toStation":"","symbol":"/-","errors":0})"
              "\n"
              R"({"kind":"B","Lat":"","Lon":"","from":"AB1CD-9 ","digi":"","other":"",)"
              R"("toStation":"","symbol":"","errors":1})"
              "\n"
              R"({"error":"no ':' after the header"})"
              "\n");
    // Only the short position writes a record; the refused line puts its error into out and writes
    // no record.
    EXPECT_EQ(records.records.size(), 1U);
}

TEST(LineDecoder, ReadsMonitorTexts) {
    testing::RecordingErrorLog records;
    LineDecoder lines(LineDecoder::Input::Monitor, "", records);
    std::string out;
    // The raw string keeps \r and \xe9 as escapes, which Monitor input unescapes before decoding.
    // The addressee blanks are trimmed in toStation, while from keeps the blank after the source.
    EXPECT_TRUE(lines.decode(R"( 1:Fm AB1CD To APRS <UI>\r:BLN1     :Club\xe9\r)", out).ok);
    EXPECT_EQ(out,
              R"({"kind":"U","Lat":"","Lon":"","from":"AB1CD ","digi":"","other":"Club\u00e9",)"
              R"("toStation":"BLN1","symbol":"","errors":0})"
              "\n");
}

} // namespace
} // namespace velmora
