// Any bytes from a KISS engine, in any chunking, give the same frames as in one piece: each
// heard UI frame once as its raw frame followed by its monitor text, none longer than a KISS
// frame can be.
#include "core/link/kiss_engine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

class FixedClock : public velmora::Clock {
public:
    velmora::LocalDateTime now() const override { return {}; }
};

void drain(velmora::KissEngineReader& reader, std::vector<velmora::AgwFrame>& frames) {
    while (auto frame = reader.next()) {
        const bool raw = frames.size() % 2 == 0;
        if (frame->kind != (raw ? 'K' : 'U') ||
            (raw && frame->data.size() > velmora::KissStreamReader::kMaxFrame + 1)) {
            std::abort();
        }
        frames.push_back(std::move(*frame));
    }
}

// The first byte seeds the chunk sizes, so the fuzzer explores splits as well as contents.
std::vector<velmora::AgwFrame> readChunked(std::string_view stream, std::uint8_t seed) {
    const FixedClock clock;
    velmora::KissEngineReader reader(clock);
    std::vector<velmora::AgwFrame> frames;
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::size_t at = 0; at < stream.size();) {
        state = state * 1103515245u + 12345u;
        const std::size_t chunk = 1 + (state >> 16) % 97;
        reader.append(stream.substr(at, chunk));
        at += chunk;
        drain(reader, frames);
    }
    return frames;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    const FixedClock clock;
    velmora::KissEngineReader whole(clock);
    std::vector<velmora::AgwFrame> frames;
    whole.append(stream);
    drain(whole, frames);
    if (frames.size() % 2 != 0 || frames != readChunked(stream, data[0])) {
        std::abort();
    }
    return 0;
}
