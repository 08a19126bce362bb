// The working values of one decodeRX call and the stages that run on them (decoder-private).
#pragma once

#include "core/app/ascii_text.h"
#include "core/app/error_log.h"
#include "core/aprs/decoder.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::aprs_detail {

inline constexpr char CR = '\r';

// A text built by a stage (NMEA or Mic-E result). The longest such text is 26 characters, so it
// lives on the stack: the decoder runs on every frame and must not allocate for it.
class ShortText {
public:
    static constexpr std::size_t kCapacity = 40;
    void clear() { size_ = 0; }
    void append(std::string_view text);
    void append(char c) { append(std::string_view(&c, 1)); }
    std::string_view view() const { return {chars_.data(), size_}; }

private:
    std::array<char, kCapacity> chars_{};
    std::size_t size_ = 0;
};

// Everything one call works on. Views point into DataIN or into the buffers below, which live
// as long as the context does.
struct DecodeContext {
    DecodeContext(const std::string& dataIn, DecodedReport& report, ErrorLog& log)
        : DataIN(dataIn), Lat(report.Lat), Lon(report.Lon), from(report.from), digi(report.digi),
          other(report.other), toStation(report.toStation), errors(log) {}

    const std::string& DataIN;
    std::string& Lat;
    std::string& Lon;
    std::string& from;
    std::string& digi;
    std::string& other;
    std::string& toStation;
    ErrorLog& errors;

    std::string_view headerLine;
    std::string_view infoField;
    bool isWrapped = false;
    std::string_view payload;
    std::string_view destination;
    std::string_view pathText;
    // The heard path from the frame's raw twin, when the engine sent one: it stands for the
    // monitor text's path, and no used hop is guessed.
    std::optional<std::string_view> truePath;
    std::string_view positionText;
    std::string_view savedText;
    char kind = 0;
    bool isCompressed = false; // the position stage read a compressed position
    // positionText is the NMEA or Mic-E stage's rewrite, not a text the sender wrote.
    bool isRewritten = false;

    std::string objectPayload; // backs `payload` once the object or item stage has rewritten it
    ShortText nmeaText;
    ShortText micEText;

    // A step met an invalid argument: it changes nothing, one record is written, decoding goes on.
    void fail();
};

// Stages, in the order decodeRX runs them. Those that may end the call return the kind, or 0
// to go on.
void splitMonitorText(DecodeContext& ctx);
void readSourceAndWrapper(DecodeContext& ctx);
void readPath(DecodeContext& ctx);
void readDestination(DecodeContext& ctx);
void normalisePath(DecodeContext& ctx);
char tildeMessageStage(DecodeContext& ctx);
char colonMessageStage(DecodeContext& ctx);
void objectStage(DecodeContext& ctx);
void itemStage(DecodeContext& ctx);
void nmeaStage(DecodeContext& ctx);
void micEStage(DecodeContext& ctx);
char statusStage(DecodeContext& ctx);
void positionStage(DecodeContext& ctx);
char finalStage(DecodeContext& ctx);

// Mic-E conversion; false when the information field is too short (nothing is written then).
[[nodiscard]] bool decodeMicE(std::string_view info, std::string_view destination,
                              ShortText& result);

// A six-character Maidenhead locator: field letters "A" to "R" (upper case), two digits, then
// sub-square letters "A" to "X" (either case).
bool isMaidenheadLocator(std::string_view text);
// The first six characters of `text` that form a Maidenhead locator in either case, in a word
// or not, or empty. Characters inside a run of eight or more upper-case hex digits are skipped.
std::string_view findGridLocator(std::string_view text);
// Writes the centre of a six-character locator as APRS latitude and longitude texts.
void gridLocatorToAprs(std::string_view locator, std::string& Lat, std::string& Lon);
// Decimal degrees (negative south or west) as an APRS coordinate text, minutes cut to
// hundredths.
void writeAprsDegrees(double degrees, bool isLatitude, std::string& out);
// Minutes of arc (negative south or west) as an APRS coordinate text.
void formatAprsCoordinate(float minutes, std::string& result, bool isLongitude);

// Text helpers shaped after the text operations the stages are written in.
inline bool contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}
// The characters from 0-based `start` on, empty when `start` lies past the end.
inline std::string_view tail(std::string_view text, std::size_t start) {
    return start < text.size() ? text.substr(start) : std::string_view{};
}

} // namespace velmora::aprs_detail
