// decodeRX over the real traffic corpus, checked against Direwolf's decode of the same packets.
#include "core/aprs/decode_context.h"
#include "core/aprs/monitor_text.h"
#include "decode_helpers.h"
#include "real_packets.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <regex>

namespace velmora::testing {
namespace {

constexpr double kTolerance = 0.0001; // hundredths of a minute, as written in the texts
// NMEA fields and the DAO extension ("!wXY!") carry more digits than the texts keep; the
// decoder cuts them, so the text may lie up to a hundredth of a minute off.
constexpr double kCutTolerance = 0.01 / 60 + 1e-9;

// Degrees of an APRS coordinate text; empty for position ambiguity (blanks in the digits).
std::optional<double> degreesOf(const std::string& text, std::size_t degreeDigits) {
    if (text.find(' ') != std::string::npos) {
        return std::nullopt;
    }
    std::string digits = text; // a decimal comma reads as a point, as the map conversions do
    std::replace(digits.begin(), digits.end(), ',', '.');
    const double degrees = std::stod(digits.substr(0, degreeDigits));
    const double minutes = std::stod(digits.substr(degreeDigits, text.size() - degreeDigits - 1));
    const double value = degrees + minutes / 60.0;
    return text.back() == 'S' || text.back() == 'W' ? -value : value;
}

struct DecodedPacket {
    const RealPacket* packet;
    Decoded decoded;
};

std::string infoOf(const RealPacket& p) {
    return p.tnc2.substr(p.tnc2.find(':') + 1);
}

std::string destinationOf(const RealPacket& p) {
    const auto start = p.tnc2.find('>') + 1;
    return p.tnc2.substr(start, p.tnc2.find_first_of(",:", start) - start);
}

// Six characters of the Mic-E destination alphabet; Direwolf also reads shorter ones.
bool isMicEDestination(const std::string& destination) {
    static const std::regex alphabet("[0-9A-LP-Z]{6}(-[0-9]+)?");
    return std::regex_match(destination, alphabet);
}

// Latitude, table, longitude and symbol at the start of `body`, in the exact case the decoder
// takes (blanks of position ambiguity allowed).
bool isUncompressedPosition(const std::string& body) {
    static const std::regex layout(
        R"([0-9 ]{4}\.[0-9 ]{2}[NS][\s\S][0-9 ]{5}\.[0-9 ]{2}[EW][\s\S])");
    return std::regex_search(body, layout, std::regex_constants::match_continuous);
}

// "!", "=" or "@" with an uncompressed position, whatever the corpus category (weather too).
bool isUncompressedReport(const std::string& info) {
    if (info.empty() || std::string("!=@").find(info[0]) == std::string::npos) {
        return false;
    }
    const std::size_t prefix = info[0] == '@' ? 8 : 1;
    return info.size() > prefix && isUncompressedPosition(info.substr(prefix));
}

bool carriesMoreDigits(const std::string& info) {
    static const std::regex dao("!w..!");
    return info.find("$GP") != std::string::npos || std::regex_search(info, dao);
}

// True when the position is the centre of a locator-shaped word of the text: the fallback
// answer, which no reference gives.
bool cameFromLocator(const std::string& info, const Decoded& d) {
    for (std::size_t i = 0; i + 6 <= info.size(); ++i) {
        const std::string window = info.substr(i, 6);
        const std::string_view locator = aprs_detail::findGridLocator(window);
        std::string lat, lon;
        if (!locator.empty()) {
            aprs_detail::gridLocatorToAprs(locator, lat, lon);
            if (lat == d.Lat && lon == d.Lon) {
                return true;
            }
        }
    }
    return false;
}

void expectAgreement(const std::optional<double>& ours, const std::optional<double>& reference,
                     double tolerance, const std::string& context) {
    if (ours && reference) {
        EXPECT_NEAR(*ours, *reference, tolerance) << context;
    }
}

const std::vector<DecodedPacket>& decodedCorpus() {
    static const std::vector<DecodedPacket> all = [] {
        static const std::vector<RealPacket> packets = readRealPackets();
        std::vector<DecodedPacket> result;
        std::string monitor;
        for (const RealPacket& p : packets) {
            const Result made = tnc2ToMonitorText(p.tnc2, "20:51:59", monitor);
            EXPECT_TRUE(made.ok) << p.id << ": " << made.error;
            result.push_back({&p, decode(monitor)});
        }
        return result;
    }();
    return all;
}

TEST(RealTraffic, EveryPacketDecodesToOneOfTheFiveKinds) {
    const auto& corpus = decodedCorpus();
    ASSERT_GT(corpus.size(), 1700U);
    for (const DecodedPacket& d : corpus) {
        EXPECT_NE(std::string("BOSMU").find(d.decoded.kind), std::string::npos) << d.packet->id;
    }
}

TEST(RealTraffic, PositionsAgreeWithDirewolf) {
    int locatorAnswers = 0;
    for (const DecodedPacket& d : decodedCorpus()) {
        const RealPacket& p = *d.packet;
        const std::string info = infoOf(p);
        if (d.decoded.Lat.empty() || !p.refLat) {
            continue;
        }
        if (cameFromLocator(info, d.decoded)) {
            ++locatorAnswers;
            std::cout << "locator answer: " << p.id << " " << d.decoded.Lat << " " << d.decoded.Lon
                      << "\n";
            continue;
        }
        const double tolerance = carriesMoreDigits(info) ? kCutTolerance : kTolerance;
        const std::string context = p.id + " " + ::testing::PrintToString(d.decoded);
        expectAgreement(degreesOf(d.decoded.Lat, 2), p.refLat, tolerance, context);
        expectAgreement(degreesOf(d.decoded.Lon, 3), p.refLon, tolerance, context);
    }
    EXPECT_LT(locatorAnswers, 10);
}

TEST(RealTraffic, UncompressedAndMicEReportsGetAPosition) {
    int checked = 0;
    for (const DecodedPacket& d : decodedCorpus()) {
        const RealPacket& p = *d.packet;
        const std::string info = infoOf(p);
        if (!p.refLat || !p.refLon) {
            continue;
        }
        const bool micEWithFix = p.category == "mic_e" && isMicEDestination(destinationOf(p)) &&
                                 (*p.refLat != 0.0 || *p.refLon != 0.0);
        if (isUncompressedReport(info) || micEWithFix) {
            ++checked;
            EXPECT_FALSE(d.decoded.Lat.empty()) << p.id << " " << info << " " << d.decoded;
        }
    }
    EXPECT_GT(checked, 700);
}

// Not a check: the per-category figures, printed for the record.
TEST(RealTraffic, PositionsPerCategory) {
    std::map<std::string, std::pair<int, int>> counts; // packets, with a position
    for (const DecodedPacket& d : decodedCorpus()) {
        auto& [packets, positions] = counts[d.packet->category];
        ++packets;
        positions += d.decoded.Lat.empty() ? 0 : 1;
    }
    for (const auto& [category, count] : counts) {
        std::cout << category << ": " << count.second << " of " << count.first << "\n";
    }
}

} // namespace
} // namespace velmora::testing
