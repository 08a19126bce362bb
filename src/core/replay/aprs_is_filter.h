// The server-side filters of an APRS-IS client, as velmora-replay applies them: r/, m/, f/, b/,
// p/ and t/, added up, with "-" in front excluding.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct GeoPoint {
    double lat = 0;
    double lon = 0;
};

// What a filter looks at in one packet.
struct PacketFacts {
    std::string source;
    std::optional<GeoPoint> position;
    // The filter type letter: p position, o object, i item, m message, q query, s status,
    // t telemetry, u user-defined, w weather, n NWS bulletin; 0 for anything else.
    char type = 0;
    std::string addressee; // of a message, trimmed
};

// A packet line "SRC>DEST,PATH:info" (bytes as they came) as the filters see it.
[[nodiscard]] PacketFacts packetFacts(std::string_view line);

class AprsIsFilter {
public:
    // The words after "filter" in a login line (or a "#filter" command); unknown words are left
    // out.
    [[nodiscard]] static AprsIsFilter parse(std::string_view words);

    // `own` is where the client last said it is (m/), `positionOf` where a station was last
    // heard (f/).
    template <typename PositionOf>
    bool wants(const PacketFacts& packet, std::optional<GeoPoint> own,
               PositionOf&& positionOf) const {
        bool taken = false;
        for (const Term& term : terms_) {
            if (matches(term, packet, own,
                        term.kind == 'f' ? positionOf(term.words[0]) : std::optional<GeoPoint>{})) {
                if (term.exclude) {
                    return false;
                }
                taken = true;
            }
        }
        return taken;
    }
    bool empty() const { return terms_.empty(); }

private:
    struct Term {
        char kind = 0;
        bool exclude = false;
        std::vector<std::string> words; // the parts after "x/"
        std::vector<double> numbers;    // r: lat, lon, km; m: km; f: km
    };
    static bool matches(const Term& term, const PacketFacts& packet, std::optional<GeoPoint> own,
                        std::optional<GeoPoint> friendAt);

    std::vector<Term> terms_;
};

// Great-circle kilometres between two points.
[[nodiscard]] double kilometresBetween(GeoPoint a, GeoPoint b);

} // namespace velmora
