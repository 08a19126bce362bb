// Any bytes as the tile server's address template: every placeholder is replaced, and a template
// that passes the check expands to an address with no blank or control character in it.
#include "core/tiles/tile_url.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const velmora::Result checked = velmora::checkTileUrlTemplate(text);
    require(checked.ok == checked.error.empty());
    const velmora::TileId tile{static_cast<int>(size % 20), static_cast<int>(size % 7),
                               static_cast<int>(size % 5)};
    const std::string url = velmora::expandTileUrl(text, tile);
    for (std::string_view placeholder : {"{z}", "{x}", "{y}", "{-y}"}) {
        require(url.find(placeholder) == std::string::npos);
    }
    if (checked.ok) {
        for (char c : url) {
            require(static_cast<unsigned char>(c) > 0x20 && c != 0x7f);
        }
    }
    return 0;
}
