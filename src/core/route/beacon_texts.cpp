// The texts that playback puts on the air: the $GPGGA position sentence and the status text.
#include "core/route/beacon_texts.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace velmora {

namespace {

std::string twoDigits(int value) {
    char text[16];
    // Only the last two digits are kept, zero-padded: 7 gives "07" and 2024 gives "24".
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

// The text without its hemisphere letter, and that letter.
std::pair<std::string, std::string> splitHemisphere(const std::string& text) {
    // "5129.90N" splits into "5129.90" and "N". An empty text gives two empty strings, so the
    // sentence then has empty fields.
    if (text.empty()) {
        return {};
    }
    return {text.substr(0, text.size() - 1), text.substr(text.size() - 1)};
}

} // namespace

std::string nmeaChecksum(std::string_view body) {
    // For example, the body "AB" gives 0x41 ^ 0x42 = 0x03, which prints as "03". The sum stays
    // below 256, so two hex digits and the terminator fit in the buffer.
    unsigned sum = 0;
    for (const char c : body) {
        sum ^= static_cast<unsigned char>(c);
    }
    char text[4];
    std::snprintf(text, sizeof text, "%02X", sum);
    return text;
}

std::string convertLatANDLontoGPGGA(const std::string& Lat, const std::string& Lon,
                                    const LocalDateTime& utc) {
    const auto [latDigits, latLetter] = splitHemisphere(Lat);
    const auto [lonDigits, lonLetter] = splitHemisphere(Lon);
    std::string sentence = "GPGGA,";
    sentence += twoDigits(utc.hour);
    sentence += twoDigits(utc.minute);
    sentence += twoDigits(utc.second);
    sentence += ',';
    sentence += latDigits;
    // Only the latitude gets the extra zero: "5129.90" becomes "5129.900", while the longitude is
    // copied as given.
    sentence += "0,";
    sentence += latLetter;
    sentence += ',';
    sentence += lonDigits;
    sentence += ',';
    sentence += lonLetter;
    // Fix quality, satellites in use, HDOP, altitude and geoid separation in metres, then the
    // empty age and station of differential corrections.
    sentence += ",1,08,1.0,0.0,M,0.0,M,,";
    // The checksum covers the sentence without '$' and '*', which are added only after it is
    // computed.
    return '$' + sentence + '*' + nmeaChecksum(sentence);
}

// Day 11, 17:05 with the comment "Net" gives ">111705 Net".
std::string playbackStatusText(const LocalDateTime& now, const std::string& beaconComment) {
    std::string text = ">";
    text += twoDigits(now.day);
    text += twoDigits(now.hour);
    text += twoDigits(now.minute);
    text += ' ';
    text += beaconComment;
    return text;
}

std::int16_t beaconIntervalMinutes(const std::string& beaconInterval) {
    // Leading blanks are skipped; an all-blank or empty setting gives 0.
    std::size_t at = beaconInterval.find_first_not_of(" \t");
    if (at == std::string::npos) {
        return 0;
    }
    const bool negative = beaconInterval[at] == '-';
    // At most one sign is taken; "-" on its own or "+x" gives 0.
    if (beaconInterval[at] == '-' || beaconInterval[at] == '+') {
        ++at;
    }
    long long value = 0;
    // Capping at 32768 while digits accumulate stops overflow on long inputs and still lets
    // "-32768" reach the 16-bit minimum.
    constexpr long long kLimit = std::numeric_limits<std::int16_t>::max() + 1LL;
    for (; at < beaconInterval.size() && beaconInterval[at] >= '0' && beaconInterval[at] <= '9';
         ++at) {
        value = std::min(kLimit, value * 10 + (beaconInterval[at] - '0'));
    }
    value = negative ? -value : value;
    // "40000" gives 32767 and "-40000" gives -32768.
    return static_cast<std::int16_t>(std::clamp<long long>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

} // namespace velmora
