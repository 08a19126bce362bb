// The APRS-IS line reader: line ends, comments, long lines, and bytes in any cut.
#include "core/link/aprs_is_lines.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Takes lines until next() has none, which happens as soon as no complete line is buffered.
std::vector<AprsIsLine> readAll(AprsIsLineReader& reader) {
    std::vector<AprsIsLine> lines;
    while (auto line = reader.next()) {
        lines.push_back(std::move(*line));
    }
    return lines;
}

// Feeds the stream in pieces of the given size, the last possibly shorter, reading after each so
// the results can be compared across cuts.
std::vector<AprsIsLine> readInPieces(const std::string& stream, std::size_t piece) {
    AprsIsLineReader reader;
    std::vector<AprsIsLine> lines;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        reader.append(std::string_view(stream).substr(at, piece));
        for (auto& line : readAll(reader)) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

TEST(AprsIsLines, PacketsAndCommentsEndAtLfWithOrWithoutCr) {
    AprsIsLineReader reader;
    // CR LF and bare LF both end a line, and the empty line between them yields nothing. "rest"
    // waits until its line end arrives.
    reader.append("# aprsc 2.1.14\r\nAB1CD>APRS,TCPIP*,qAC,T2TEST:>hi\r\n\r\nEF2GH>APRS:x\nrest");
    const std::vector<AprsIsLine> expected{
        {AprsIsLineKind::Comment, "# aprsc 2.1.14", false},
        {AprsIsLineKind::Packet, "AB1CD>APRS,TCPIP*,qAC,T2TEST:>hi", false},
        {AprsIsLineKind::Packet, "EF2GH>APRS:x", false},
    };
    EXPECT_EQ(readAll(reader), expected);
    reader.append("\r\n");
    const std::vector<AprsIsLine> last{{AprsIsLineKind::Packet, "rest", false}};
    EXPECT_EQ(readAll(reader), last);
}

TEST(AprsIsLines, BytesStayBytes) {
    AprsIsLineReader reader;
    // The length 16 is given because the info holds a NUL. The lone CR, the NUL and the high bytes
    // must come back unchanged.
    const std::string info("AB1CD>APRS:>\xB0\r\0\xFF", 16);
    reader.append(info + "\r\n");
    const auto line = reader.next();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, info);
}

TEST(AprsIsLines, LongLineIsCutAt512AndItsRestDropped) {
    const std::string longLine = "AB1CD>APRS:>" + std::string(600, 'x');
    const std::string exact = "EF2GH>APRS:>" + std::string(500, 'y'); // 512 bytes
    const std::string stream = longLine + "\r\n" + exact + "\r\n#c\r\n";
    // The whole stream, single bytes, 7-byte pieces and 513-byte pieces, one past the limit, must
    // all give the same three lines.
    for (const std::size_t piece :
         {stream.size(), std::size_t{1}, std::size_t{7}, std::size_t{513}}) {
        const auto lines = readInPieces(stream, piece);
        ASSERT_EQ(lines.size(), 3U) << piece;
        // The long line keeps its first kAprsIsMaxLine bytes and is flagged cut, and its remainder
        // up to the line end is dropped. The 512-byte line fits exactly and is not cut.
        EXPECT_EQ(lines[0].text, longLine.substr(0, kAprsIsMaxLine));
        EXPECT_TRUE(lines[0].cut);
        EXPECT_EQ(lines[1].text, exact);
        EXPECT_FALSE(lines[1].cut);
        EXPECT_EQ(lines[2].kind, AprsIsLineKind::Comment);
    }
}

TEST(AprsIsLines, ClearForgetsAHalfLine) {
    AprsIsLineReader reader;
    reader.append("AB1CD>AP");
    // clear() drops the half line, so it does not join the next one.
    reader.clear();
    reader.append("EF2GH>APRS:x\r\n");
    const auto line = reader.next();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "EF2GH>APRS:x");
}

} // namespace
} // namespace velmora
