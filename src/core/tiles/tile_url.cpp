// The tile server's address template.
#include "core/tiles/tile_url.h"

#include <algorithm>
#include <array>

namespace velmora {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
               return lower(a) == lower(b);
           });
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace

Result checkTileUrlTemplate(std::string_view text) {
    if (!startsWithNoCase(text, "http://") && !startsWithNoCase(text, "https://")) {
        return Result::failure("The tile server's address must start with http:// or https://");
    }
    const bool hasOddByte = std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x20 down, the space among them, and DEL are rejected.
        return byte <= 0x20 || byte == 0x7f;
    });
    if (hasOddByte) {
        return Result::failure("The tile server's address holds a blank or a control character");
    }
    std::string missing;
    for (std::string_view part : {"{z}", "{x}"}) {
        if (!contains(text, part)) {
            missing += missing.empty() ? "" : " and ";
            missing += part;
        }
    }
    if (!contains(text, "{y}") && !contains(text, "{-y}")) {
        missing += missing.empty() ? "" : " and ";
        missing += "{y}";
    }
    if (!missing.empty()) {
        return Result::failure("The tile server's address lacks " + missing +
                               ", where the tile's numbers go");
    }
    return {};
}

std::string expandTileUrl(std::string_view text, TileId tile) {
    const std::array<std::pair<std::string_view, std::string>, 4> values{{
        {"{z}", std::to_string(tile.z)},
        {"{x}", std::to_string(tile.x)},
        {"{y}", std::to_string(tile.y)},
        {"{-y}", std::to_string(flipTileRow(tile.y, tile.z))},
    }};
    std::string url;
    url.reserve(text.size() + 16);
    std::size_t at = 0;
    // The scan runs left to right, trying each placeholder at every position. Text that matches
    // none, such as an unknown "{s}", is copied one character at a time.
    while (at < text.size()) {
        const auto match = std::find_if(values.begin(), values.end(), [&](const auto& value) {
            return text.substr(at, value.first.size()) == value.first;
        });
        if (match != values.end()) {
            url += match->second;
            at += match->first.size();
        } else {
            url += text[at++];
        }
    }
    return url;
}

} // namespace velmora
