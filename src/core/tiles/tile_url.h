// The tile server's address template (TILE_SERVER=): {z}, {x} and {y} (or {-y} for a server
// that counts rows from the south) stand for the tile.
#pragma once

#include "core/app/result.h"
#include "core/tiles/tile_grid.h"

#include <string>
#include <string_view>

namespace velmora {

// Whether `text` can serve as a template: an http:// or https:// address without blanks or
// control characters that holds {z}, {x} and {y} or {-y}. The failure says what is wrong.
[[nodiscard]] Result checkTileUrlTemplate(std::string_view text);

// The address of `tile`: every placeholder replaced by its number.
[[nodiscard]] std::string expandTileUrl(std::string_view text, TileId tile);

} // namespace velmora
