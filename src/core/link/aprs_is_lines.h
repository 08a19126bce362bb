// The lines an APRS-IS server sends, cut from the bytes as they arrive: packets and comments.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// No server sends a longer line; a client that took one whole could be made to grow without end.
inline constexpr std::size_t kAprsIsMaxLine = 512;

enum class AprsIsLineKind {
    Packet,  // "SRC>DEST,PATH:info"
    Comment, // "#": the server's name, the login answer, or a keepalive
};

struct AprsIsLine {
    AprsIsLineKind kind = AprsIsLineKind::Packet;
    std::string text; // without its line end
    bool cut = false; // the line was longer than kAprsIsMaxLine: the rest is dropped

    bool operator==(const AprsIsLine&) const = default;
};

// Lines end at LF, with one CR before it dropped; empty lines are skipped. Any other byte, CR
// and NUL included, belongs to the line.
class AprsIsLineReader {
public:
    void append(std::string_view bytes);
    [[nodiscard]] std::optional<AprsIsLine> next();
    void clear();

private:
    std::optional<AprsIsLine> partLine(std::string_view waiting);
    std::optional<AprsIsLine> lineOf(std::string_view text, bool cut) const;
    std::string buffer_;
    std::size_t start_ = 0;     // bytes before it are taken
    bool droppingRest_ = false; // the line under way was cut: its rest goes
};

} // namespace velmora
