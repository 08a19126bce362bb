// Any bytes as an MBTiles file (a database image written to a temporary file), and as the
// metadata's bounds text: the reader opens it or says why not, and reads what it holds.
#include "core/tiles/mbtiles_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <unistd.h>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

const std::filesystem::path& imagePath() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("velmora-mbtiles-fuzz-" + std::to_string(::getpid()) + ".mbtiles");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto bounds = velmora::parseTileBounds(bytes)) {
        require(bounds->west < bounds->east && bounds->south < bounds->north);
    }
    (void)velmora::detectTileFormat(bytes);

    {
        std::ofstream out(imagePath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const auto opened = velmora::MbTilesFile::open(imagePath());
    require((opened.file == nullptr) != opened.error.empty());
    if (opened.file) {
        const velmora::MbTilesMetadata& metadata = opened.file->metadata();
        require(metadata.minZoom >= 0 && metadata.minZoom <= metadata.maxZoom &&
                metadata.maxZoom <= velmora::kDeepestTileZoom);
        for (const velmora::TileId tile :
             {velmora::TileId{0, 0, 0}, velmora::TileId{1, 1, 0}, velmora::TileId{3, 4, 2},
              velmora::TileId{-1, 0, 0}, velmora::TileId{31, 0, 0}}) {
            (void)opened.file->tile(tile);
        }
    }
    std::filesystem::remove(imagePath());
    return 0;
}
