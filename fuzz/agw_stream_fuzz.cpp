// Any bytes from the engine, in any chunking, give the same frames as in one piece, never more
// bytes than arrived, and a stream out of step stays so.
#include "core/link/agw_stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

struct Outcome {
    std::vector<velmora::AgwFrame> frames;
    bool bad = false;
};

void drain(velmora::AgwStreamReader& reader, Outcome& outcome) {
    for (;;) {
        const velmora::AgwParseResult r = reader.next();
        if (r.status == velmora::AgwParseStatus::Complete) {
            if (r.consumed != velmora::kAgwHeaderSize + r.frame.data.size()) {
                std::abort();
            }
            outcome.frames.push_back(r.frame);
            continue;
        }
        if (r.status == velmora::AgwParseStatus::Bad) {
            outcome.bad = true;
            if (reader.next().status != velmora::AgwParseStatus::Bad) {
                std::abort();
            }
        }
        return;
    }
}

Outcome readWhole(std::string_view stream) {
    velmora::AgwStreamReader reader;
    Outcome outcome;
    reader.append(stream);
    drain(reader, outcome);
    return outcome;
}

// The first byte seeds the chunk sizes, so the fuzzer explores splits as well as contents.
Outcome readChunked(std::string_view stream, std::uint8_t seed) {
    velmora::AgwStreamReader reader;
    Outcome outcome;
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::size_t at = 0; at < stream.size() && !outcome.bad;) {
        state = state * 1103515245u + 12345u;
        const std::size_t chunk = 1 + (state >> 16) % 97;
        reader.append(stream.substr(at, chunk));
        at += chunk;
        drain(reader, outcome);
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Outcome whole = readWhole(stream);
    const Outcome chunked = readChunked(stream, data[0]);
    if (whole.frames != chunked.frames || whole.bad != chunked.bad) {
        std::abort();
    }
    return 0;
}
