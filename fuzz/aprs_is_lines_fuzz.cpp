// Any bytes from an APRS-IS server, in any cut, give the same lines as in one piece, none longer
// than the limit, none empty and none holding a line end.
#include "core/link/aprs_is_lines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void drain(velmora::AprsIsLineReader& reader, std::vector<velmora::AprsIsLine>& lines) {
    while (auto line = reader.next()) {
        if (line->text.empty() || line->text.size() > velmora::kAprsIsMaxLine ||
            line->text.find('\n') != std::string::npos) {
            std::abort();
        }
        lines.push_back(std::move(*line));
    }
}

std::vector<velmora::AprsIsLine> readWhole(std::string_view stream) {
    velmora::AprsIsLineReader reader;
    std::vector<velmora::AprsIsLine> lines;
    reader.append(stream);
    drain(reader, lines);
    return lines;
}

// The first byte seeds the piece sizes, so the fuzzer explores cuts as well as contents.
std::vector<velmora::AprsIsLine> readInPieces(std::string_view stream, std::uint8_t seed) {
    velmora::AprsIsLineReader reader;
    std::vector<velmora::AprsIsLine> lines;
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::size_t at = 0; at < stream.size();) {
        state = state * 1103515245u + 12345u;
        const std::size_t piece = 1 + (state >> 16) % 700;
        reader.append(stream.substr(at, piece));
        at += piece;
        drain(reader, lines);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (readWhole(stream) != readInPieces(stream, data[0])) {
        std::abort();
    }
    return 0;
}
