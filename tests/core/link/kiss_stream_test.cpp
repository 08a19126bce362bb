// KISS framing: escaping both ways, and byte streams split at every byte.
#include "core/link/kiss_stream.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

using namespace std::string_literals;

TEST(KissStream, DataFramesAreEscapedAndPortedInTheCommandByte) {
    // KISS escaping: 0xC0 becomes 0xDB 0xDC and 0xDB becomes 0xDB 0xDD. The frame sits between two
    // 0xC0 bytes, with command byte 0x00 for data on port 0.
    EXPECT_EQ(writeKissDataFrame(0, "A\xC0"
                                    "B\xDB"
                                    "C"),
              "\xC0\x00"
              "A\xDB\xDC"
              "B\xDB\xDD"
              "C\xC0"s);
    // The port goes into the high nibble of the command byte, so port 3 gives 0x30.
    EXPECT_EQ(writeKissDataFrame(3, "x"), "\xC0\x30x\xC0"s);
}

TEST(KissStream, EveryFrameComesOutWholeOnceInOrderWhereverTheStreamIsSplit) {
    // The fields are set through f.port, f.command and f.data below. The third frame is nothing
    // but two FENDs, so its data must come back unescaped in full.
    const std::vector<KissFrame> sent = {{0, 0, "plain"},
                                         {1, 0,
                                          "F\xC0"
                                          "E\xDB"},
                                         {0, 0, "\xC0\xC0"},
                                         {2, 6, "tx delay"}};
    // Bytes before the first FEND are no frame and must be discarded.
    std::string stream = "noise before the first FEND";
    for (const KissFrame& f : sent) {
        std::string frame = writeKissDataFrame(f.port, f.data);
        // Rewriting byte 1 lets a non-data command such as 6 go through the same writer.
        frame[1] = static_cast<char>(f.port << 4 | f.command);
        // The extra FEND must yield nothing, since got has to equal sent exactly.
        stream += frame + "\xC0"s; // an extra FEND between frames is an empty frame
    }
    for (std::size_t split = 0; split <= stream.size(); ++split) {
        KissStreamReader reader;
        std::vector<KissFrame> got;
        for (const std::string_view part :
             {std::string_view(stream).substr(0, split), std::string_view(stream).substr(split)}) {
            reader.append(part);
            while (auto frame = reader.next()) {
                got.push_back(*frame);
            }
        }
        ASSERT_EQ(got, sent) << "split at " << split;
    }
}

TEST(KissStream, OversizedFramesAndEndlessNoiseAreDropped) {
    KissStreamReader reader;
    // A frame one byte over kMaxFrame is dropped entirely.
    reader.append("\xC0\x00"s + std::string(KissStreamReader::kMaxFrame + 1, 'x') + "\xC0"s);
    EXPECT_FALSE(reader.next());
    // Noise three times kMaxFrame long with no FEND yields nothing.
    reader.append(std::string(3 * KissStreamReader::kMaxFrame, 'y'));
    EXPECT_FALSE(reader.next());
    reader.append("\xC0\xDB\xC0"s); // a frame of one FESC holds nothing, not even a command
    EXPECT_FALSE(reader.next());
    // After the oversized frame, the noise and the lone FESC, the reader still delivers the next
    // well-formed frame.
    reader.append("\xC0\x00ok\xC0"s);
    const auto frame = reader.next();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->data, "ok");
}

} // namespace
} // namespace velmora
