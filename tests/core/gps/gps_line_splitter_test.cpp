/*
 * Checks that the splitter turns a byte stream, fed in arbitrary chunks, into whole lines with
 * their CR LF or LF endings removed. Each case appends its chunks in order and drains next() after
 * every append. A line split over several chunks must therefore come out once, and only when its
 * ending arrives. A line longer than kMaxLine is dropped whole, and a stream without line endings
 * must not grow the buffer without bound.
 */
#include "core/gps/gps_line_splitter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Drains next() until it returns nothing after each append. Any text after the last line ending
// stays buffered and never appears in the result.
std::vector<std::string> linesOf(const std::vector<std::string>& chunks) {
    GpsLineSplitter splitter;
    std::vector<std::string> lines;
    for (const std::string& chunk : chunks) {
        splitter.append(chunk);
        while (auto line = splitter.next()) {
            lines.push_back(*line);
        }
    }
    return lines;
}

struct SplitCase {
    std::string name;
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
};

class GpsLines : public ::testing::TestWithParam<SplitCase> {};

TEST_P(GpsLines, ComeOutWhole) {
    EXPECT_EQ(linesOf(GetParam().chunks), GetParam().lines);
}

// The overlong cases show that dropping lasts up to the next line ending. The x before the long
// run and the z after it are lost with it, so "next" is the first line returned.
INSTANTIATE_TEST_SUITE_P(
    Table, GpsLines,
    ::testing::Values(SplitCase{"CrLfAndLf",
                                {"$GPRMC,1*00\r\n{\"class\":\"TPV\"}\n"},
                                {"$GPRMC,1*00", "{\"class\":\"TPV\"}"}},
                      SplitCase{"SplitAnywhere",
                                {"$GP", "RMC,1*0", "0\r", "\n$GPG", "GA\n"},
                                {"$GPRMC,1*00", "$GPGGA"}},
                      SplitCase{"UnfinishedLineWaits", {"a\nb"}, {"a"}},
                      SplitCase{"EmptyLinesKept", {"\n\r\n"}, {"", ""}},
                      SplitCase{
                          "OverlongLineDroppedWhole",
                          {"x", std::string(GpsLineSplitter::kMaxLine + 10, 'y'), "z\nnext\n"},
                          {"next"}},
                      SplitCase{"OverlongLineInOneChunk",
                                {std::string(GpsLineSplitter::kMaxLine + 1, 'y') + "\nnext\n"},
                                {"next"}}),
    [](const auto& info) { return info.param.name; });

TEST(GpsLineSplitter, NoiseWithoutLineEndsKeepsItsBufferSmall) {
    GpsLineSplitter splitter;
    const std::string noise(4096, '\x55');
    for (int i = 0; i < 1000; ++i) {
        splitter.append(noise);
        EXPECT_FALSE(splitter.next());
        // The bound is kMaxLine plus one chunk, so the splitter may hold at most one appended
        // chunk beyond what it keeps between appends.
        ASSERT_LE(splitter.buffered(), GpsLineSplitter::kMaxLine + noise.size());
    }
    // The newline ends the overlong noise line, which is discarded, so the line after it comes out
    // intact.
    splitter.append("\n$GPGGA\n");
    EXPECT_EQ(splitter.next(), "$GPGGA");
}

} // namespace
} // namespace velmora
