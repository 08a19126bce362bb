// The remembered view of a map window.
#include "core/geo/map_view.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace velmora {

namespace {

// The next word of `text`, which loses it and the blank after it.
std::string_view nextWord(std::string_view& text) {
    // With no blank, the whole text is the word and the text becomes empty. Two blanks in a row
    // yield an empty word.
    const std::size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return word;
}

// Gives a number only when the whole word is consumed; an empty word or trailing characters give
// nothing.
template <typename Number> std::optional<Number> numberOf(std::string_view word) {
    Number value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || word.empty()) {
        return std::nullopt;
    }
    return value;
}

constexpr std::string_view kFitted = "fit";

} // namespace

std::string mapViewText(const MapView& view) {
    char numbers[64];
    // A zoom of 0.5 and a centre of (12000, 7500) give "0.5 12000 7500 ", and the trailing blank
    // separates the picture's path.
    std::snprintf(numbers, sizeof numbers, "%.6g %d %d ", view.zoom, view.centre.x, view.centre.y);
    std::string text = numbers;
    if (view.fitted) {
        // Only the zoom word is replaced, so a fitted view reads "fit 12000 7500 /maps/a.jpg".
        text.replace(0, text.find(' '), kFitted);
    }
    return text + view.picture;
}

std::optional<MapView> parseMapView(std::string_view text) {
    const std::string_view zoomWord = nextWord(text);
    const bool fitted = zoomWord == kFitted;
    // The word "fit" stands in for the zoom, so a fitted view reads back with zoom 1.
    const auto zoom = fitted ? std::optional<double>(1) : numberOf<double>(zoomWord);
    const auto x = numberOf<std::int32_t>(nextWord(text));
    const auto y = numberOf<std::int32_t>(nextWord(text));
    // An empty remainder means there is no picture path, and the text is rejected. The remainder
    // is taken whole, so a path may contain blanks.
    if (!zoom || !x || !y || text.empty() || !std::isfinite(*zoom) || *zoom < kMinZoom - 1e-9 ||
        *zoom > kMaxZoom + 1e-9) {
        return std::nullopt;
    }
    return MapView{fitted, *zoom, {*x, *y}, std::string(text)};
}

} // namespace velmora
