// What a station's reports tell of it beyond its text fields (position, status, comment, path):
// its symbol, how it moves, the other details in words and its comment as a list shows it. The
// decoder fills them, the station table keeps the last, the maps and the lists read them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora {

// How a station moves, as a position report gives it.
struct Motion {
    std::optional<int> courseDegrees{}; // 1 to 360, 360 being north
    std::optional<double> speedKnots{};

    // The course of a station on the move, which its arrow on a map points.
    std::optional<int> heading() const {
        return speedKnots && *speedKnots > 0 ? courseDegrees : std::nullopt;
    }
    bool operator==(const Motion&) const = default;
};

struct StationFacts {
    std::string symbol{}; // table then code; empty when none was given
    Motion motion{};
    // What else the report gives (motion, altitude, weather...), in words, a line each (UTF-8).
    std::vector<std::string> detailLines{};
    // The comment as a list shows it (air bytes): no data extensions, a weather station's
    // readings in short.
    std::string commentText{};

    // Empties every fact and keeps the buffers.
    void clear() {
        symbol.clear();
        motion = {};
        detailLines.clear();
        commentText.clear();
    }
    bool operator==(const StationFacts&) const = default;
};

} // namespace velmora
