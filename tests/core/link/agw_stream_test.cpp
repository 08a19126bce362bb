// Cutting the engine's byte stream into frames: splits, packing, chunking and broken headers.
#include "core/link/agw_stream.h"
#include "support/engine_frames.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace velmora {
namespace {

using namespace std::string_literals;

using testing::callField;
using testing::littleEndian32;

// The announced length overrides the length field, so a header can claim more or less data than
// follows it.
std::string engineFrame(const AgwFrame& f, std::uint32_t announced) {
    return testing::engineFrameBytes(f, announced);
}

std::string engineFrame(const AgwFrame& f) {
    return testing::engineFrameBytes(f);
}

// Pulls frames until the reader answers Incomplete or Bad. Either ends the loop, so a Bad header
// silently stops draining.
std::vector<AgwFrame> drain(AgwStreamReader& reader) {
    std::vector<AgwFrame> frames;
    for (auto r = reader.next(); r.status == AgwParseStatus::Complete; r = reader.next()) {
        frames.push_back(r.frame);
    }
    return frames;
}

// Seeded so each run makes the same frames: ports 0-3, six kinds and a random pid. callTo is empty
// on every third frame, and data is up to 699 random bytes, NULs included, which the parser must
// keep.
std::vector<AgwFrame> sampleFrames(std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<AgwFrame> frames;
    for (std::size_t i = 0; i < count; ++i) {
        AgwFrame f;
        f.port = static_cast<std::uint8_t>(random() % 4);
        f.kind = "URGTmK"[random() % 6];
        f.pid = static_cast<std::uint8_t>(random());
        f.callFrom = "AB1CD-" + std::to_string(i % 16);
        f.callTo = i % 3 ? "APRS" : "";
        f.data.resize(random() % 700);
        for (char& c : f.data) {
            c = static_cast<char>(random());
        }
        frames.push_back(f);
    }
    return frames;
}

std::string streamOf(const std::vector<AgwFrame>& frames) {
    std::string stream;
    for (const AgwFrame& f : frames) {
        stream += engineFrame(f);
    }
    return stream;
}

// Monitor text with its CR and trailing NUL, followed by four extra bytes, "next", that belong to
// a following frame.
TEST(ParseAgwFrame, ReadsAnEngineMonitorFrame) {
    const std::string data = " 1:Fm AB1CD-9 To APRS Via WIDE1-1,WIDE2-1 <UI pid=F0 Len=24 PF=0 "
                             ">[20:51:59]\r!5130.12N/00007.45W-Test\r\0"s;
    const std::string bytes = "\0\0\0\0U\0\0\0"s + callField("AB1CD-9") + callField("APRS") +
                              littleEndian32(static_cast<std::uint32_t>(data.size())) +
                              "\0\0\0\0"s + data + "next";
    const AgwParseResult r = parseAgwFrame(bytes);
    ASSERT_EQ(r.status, AgwParseStatus::Complete);
    // consumed stops at header + announced length, leaving the four trailing bytes for the next
    // call.
    EXPECT_EQ(r.consumed, bytes.size() - 4);
    EXPECT_EQ(r.frame.port, 0);
    EXPECT_EQ(r.frame.kind, 'U');
    EXPECT_EQ(r.frame.callFrom, "AB1CD-9");
    EXPECT_EQ(r.frame.callTo, "APRS");
    EXPECT_EQ(r.frame.data, data);
}

TEST(ParseAgwFrame, HeaderFieldsAreReadByteByByte) {
    // Only the first port byte counts, and bytes 5 and 7 around the pid are ignored. callTo ends
    // at its first NUL, so "JUNKJUN" is dropped. The 0xff user field does not disturb the data.
    const std::string header = "\x07\x11\x22\x33"s + "T" + "\x44\xf0\x55"s + "ABCDEFGH-1" +
                               "CQ\0JUNKJUN"s + littleEndian32(3) + "\xff\xff\xff\xff"s;
    const AgwParseResult r = parseAgwFrame(header + "abc");
    ASSERT_EQ(r.status, AgwParseStatus::Complete);
    EXPECT_EQ(r.frame.port, 7);
    EXPECT_EQ(r.frame.kind, 'T');
    EXPECT_EQ(r.frame.pid, 0xf0);
    EXPECT_EQ(r.frame.callFrom, "ABCDEFGH-1");
    EXPECT_EQ(r.frame.callTo, "CQ");
    EXPECT_EQ(r.frame.data, "abc");
}

TEST(ParseAgwFrame, WaitsForTheWholeFrame) {
    const std::string frame = engineFrame({0, 'U', 0, "A", "B", "0123456789"});
    // Every prefix from 0 bytes up to one short of the frame is Incomplete and consumes nothing,
    // so nothing is lost while waiting.
    for (std::size_t size = 0; size < frame.size(); ++size) {
        const AgwParseResult r = parseAgwFrame(std::string_view(frame).substr(0, size));
        EXPECT_EQ(r.status, AgwParseStatus::Incomplete) << size;
        EXPECT_EQ(r.consumed, 0u) << size;
    }
}

TEST(ParseAgwFrame, LengthOver8KiBIsBadBeforeAnyDataArrives) {
    const AgwFrame f{0, 'U', 0, "A", "B", ""};
    struct Case {
        std::uint32_t announced;
        AgwParseStatus status;
    };
    // 8192 is the largest accepted length: with no data behind it the frame is merely Incomplete.
    // 8193 and above are Bad from the header alone, before any data arrives.
    const Case cases[] = {
        {0, AgwParseStatus::Complete},     {8192, AgwParseStatus::Incomplete},
        {8193, AgwParseStatus::Bad},       {65536, AgwParseStatus::Bad},
        {0x01000000, AgwParseStatus::Bad}, {0xffffffff, AgwParseStatus::Bad},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseAgwFrame(engineFrame(f, c.announced)).status, c.status) << c.announced;
    }
}

TEST(ParseAgwFrame, DataOfExactly8KiBIsAFrame) {
    AgwFrame f{0, 'U', 0, "A", "B", std::string(8192, 'x')};
    const AgwParseResult r = parseAgwFrame(engineFrame(f));
    ASSERT_EQ(r.status, AgwParseStatus::Complete);
    EXPECT_EQ(r.frame.data.size(), 8192u);
}

TEST(AgwStreamReader, StreamSplitAtEveryBytePositionGivesTheSameFrames) {
    const auto frames = sampleFrames(3, 1);
    const std::string stream = streamOf(frames);
    // split runs from 0 to the full size inclusive, so empty appends at either end are covered
    // too.
    for (std::size_t split = 0; split <= stream.size(); ++split) {
        AgwStreamReader reader;
        reader.append(std::string_view(stream).substr(0, split));
        auto got = drain(reader);
        reader.append(std::string_view(stream).substr(split));
        for (const AgwFrame& f : drain(reader)) {
            got.push_back(f);
        }
        ASSERT_EQ(got, frames) << "split at " << split;
        // After the last frame nothing may remain buffered.
        EXPECT_EQ(reader.buffered(), 0u);
    }
}

TEST(AgwStreamReader, ManyFramesInOneChunkComeOutInOrder) {
    const auto frames = sampleFrames(64, 2);
    AgwStreamReader reader;
    reader.append(streamOf(frames));
    EXPECT_EQ(drain(reader), frames);
    // An emptied reader answers Incomplete, not Bad.
    EXPECT_EQ(reader.next().status, AgwParseStatus::Incomplete);
}

TEST(AgwStreamReader, RandomChunkingOfALongStreamGivesTheSameFrames) {
    const auto frames = sampleFrames(300, 3);
    const std::string stream = streamOf(frames);
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        std::mt19937 random(seed);
        AgwStreamReader reader;
        std::vector<AgwFrame> got;
        for (std::size_t at = 0; at < stream.size();) {
            // Chunks are 0 to 1999 bytes, capped at what is left. A zero chunk appends nothing,
            // and the loop simply draws again.
            const std::size_t chunk = std::min<std::size_t>(random() % 2000, stream.size() - at);
            reader.append(std::string_view(stream).substr(at, chunk));
            at += chunk;
            for (const AgwFrame& f : drain(reader)) {
                got.push_back(f);
            }
        }
        ASSERT_EQ(got, frames) << "seed " << seed;
    }
}

TEST(AgwStreamReader, OutOfStepHeaderStopsTheStreamAfterTheGoodFrames) {
    const auto frames = sampleFrames(2, 4);
    AgwStreamReader reader;
    // Two good frames, then a header announcing 0x7fffffff bytes, far over the 8 KiB limit.
    reader.append(streamOf(frames) + engineFrame({0, 'U', 0, "", "", ""}, 0x7fffffff));
    EXPECT_EQ(drain(reader), frames);
    // The reader stays on the bad header: each later next() is Bad again and reports the announced
    // length in dataLength.
    for (int i = 0; i < 2; ++i) {
        const AgwParseResult r = reader.next();
        EXPECT_EQ(r.status, AgwParseStatus::Bad);
        EXPECT_EQ(r.dataLength, 0x7fffffffu);
    }
    // clear() drops the stuck bytes, and the same reader then parses good frames again.
    reader.clear();
    reader.append(streamOf(frames));
    EXPECT_EQ(drain(reader), frames);
}

TEST(AgwStreamReader, GarbageNeverGivesMoreBytesThanArrived) {
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        std::string garbage(random() % 400, '\0');
        for (char& c : garbage) {
            // Two thirds of the bytes are 0-3, so length fields are often small and some garbage
            // parses as frames. The rest may be any byte.
            c = static_cast<char>(random() % 3 ? random() % 4 : random());
        }
        AgwStreamReader reader;
        reader.append(garbage);
        std::size_t taken = 0;
        for (auto r = reader.next(); r.status == AgwParseStatus::Complete; r = reader.next()) {
            // Each frame taken must consume exactly header plus data. What is taken plus what
            // stays buffered must equal what arrived.
            EXPECT_EQ(r.consumed, kAgwHeaderSize + r.frame.data.size());
            taken += r.consumed;
        }
        EXPECT_EQ(taken + reader.buffered(), garbage.size());
    }
}

} // namespace
} // namespace velmora
