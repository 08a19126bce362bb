// The remembered view of the Stations window.
#include "core/lists/stations_view.h"

#include "core/app/ascii_text.h"

#include <charconv>

namespace velmora {

namespace {

constexpr std::string_view kUp = "up";
constexpr std::string_view kDown = "down";

// The words of `text` between single blanks; an empty word for blanks side by side.
std::vector<std::string_view> wordsOf(std::string_view text) {
    // Splits at every single blank, so "a  b" gives "a", "", "b". An empty text gives one empty
    // word. An extra blank therefore changes the word count, and parseStationsView refuses the
    // text.
    std::vector<std::string_view> words;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(' ', start);
        words.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return words;
        }
        start = end + 1;
    }
}

// from_chars must use the whole word, so "12px", "-" and "+5" all fail. So does any value outside
// low to high.
std::optional<int> wholeNumberIn(std::string_view word, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// For example, last heard (column 2) descending with widths 84 and 120 gives "2 down 84 120".
std::string stationsViewText(const StationsView& view) {
    std::string text = std::to_string(static_cast<int>(view.sortColumn)) + " " +
                       std::string(view.descending ? kDown : kUp);
    for (const int width : view.widths) {
        text += " " + std::to_string(width);
    }
    return text;
}

std::optional<StationsView> parseStationsView(std::string_view text) {
    const std::vector<std::string_view> words = wordsOf(trimBlanks(text));
    // The text must have exactly the column, the direction and kStationColumns - 1 widths.
    if (words.size() != static_cast<std::size_t>(2 + kStationColumns - 1)) {
        return std::nullopt;
    }
    const auto column = wholeNumberIn(words[0], 0, kStationColumns - 1);
    if (!column || (words[1] != kUp && words[1] != kDown)) {
        return std::nullopt;
    }
    StationsView view{static_cast<StationColumn>(*column), words[1] == kDown, {}};
    // Widths are kept in word order, and one width out of range refuses the whole text.
    for (std::size_t i = 2; i < words.size(); ++i) {
        const auto width = wholeNumberIn(words[i], kMinStationColumnWidth, kMaxStationColumnWidth);
        if (!width) {
            return std::nullopt;
        }
        view.widths.push_back(*width);
    }
    return view;
}

} // namespace velmora
