// decodeRX over the real traffic corpus, checked against Direwolf's decode of the same packets.
#include "core/aprs/decode_context.h"
#include "core/aprs/monitor_text.h"
#include "decode_helpers.h"
#include "support/real_packets.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <regex>

namespace velmora::testing {
namespace {

constexpr double kTolerance = 0.0001; // hundredths of a minute, as written in the texts
// NMEA fields, the DAO extension ("!wXY!", "!WXY!") and compressed positions carry more digits
// than the texts keep; the decoder cuts them, so the text may lie up to a hundredth of a minute
// off.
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

// A compressed position after "!", "=", "/" or "@" (time stamp skipped), or in an object or
// item: symbol table, then eight base-91 characters.
bool isCompressedReport(const std::string& info) {
    static const std::regex layout(R"(([!=]|[/@].{7}|;.{17}|\)[^!_]{3,9}[!_])[/\\A-Za-j][!-{]{8})");
    return std::regex_search(info, layout, std::regex_constants::match_continuous);
}

bool carriesMoreDigits(const std::string& info) {
    static const std::regex dao("![wW]..!");
    return info.find("$GP") != std::string::npos || std::regex_search(info, dao) ||
           isCompressedReport(info);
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

// Degrees of a coordinate text with the blanks of position ambiguity read as zeros, as
// Direwolf reads them; empty when the text is no number.
std::optional<double> degreesReadLikeDirewolf(std::string text, std::size_t degreeDigits) {
    std::replace(text.begin(), text.end(), ' ', '0');
    try {
        return degreesOf(text, degreeDigits);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Great-circle distance in km, near enough for telling a wrong place from a right one.
double kilometresBetween(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kRadians = 3.14159265358979323846 / 180;
    constexpr double kEarthRadius = 6371.0;
    const double dLat = (lat2 - lat1) * kRadians;
    const double dLon = (lon2 - lon1) * kRadians;
    const double a = std::pow(std::sin(dLat / 2), 2) + std::cos(lat1 * kRadians) *
                                                           std::cos(lat2 * kRadians) *
                                                           std::pow(std::sin(dLon / 2), 2);
    return 2 * kEarthRadius * std::asin(std::sqrt(a));
}

// Packets where we give a position and Direwolf none, each by a rule that asks for it.
const std::map<std::string, std::string>& positionsDirewolfDoesNotGive() {
    static const std::map<std::string, std::string> cases = {
        {"p0556", "\"/\" report read like \"@\": position text copied as it stands (\"3856.4<N\")"},
        {"p0784", "locator fallback: a locator-shaped word in a weather sentence"},
        {"p0785", "locator fallback: JO30bl in a beacon text"},
        {"p0963", "NMEA stage: fields read without checking the sentence"},
        {"p1086", "position text copied as it stands (\"11037,44W\")"},
        {"p1460", "locator fallback: [IO91SX] in a text"},
        {"p1481", "Mic-E conversion of a destination Direwolf refuses"},
        {"p1482", "NMEA stage: a sentence without a fix (status V)"},
        {"p1487", "NMEA stage: a sentence cut short"},
        {"p1488", "NMEA stage: fields read without checking the sentence"},
        {"p1489", "NMEA stage: fields read without checking the checksum"},
        {"p1529", "locator fallback: JN47kg after a damaged compressed position"},
        {"p1604", "NMEA stage: a sentence without a fix (quality 0)"},
    };
    return cases;
}

// Counts of one corpus category against Direwolf's decode.
struct Agreement {
    int packets = 0;
    int direwolfPlaces = 0;
    int wePlaceToo = 0;
    int within = 0; // of those Direwolf places, ours lies within kAgreementDegrees
    int weAlonePlace = 0;
};

constexpr double kAgreementDegrees = 0.01;
constexpr double kFarthestKilometres = 1.0;

// A reference position off the globe (a broken sentence read as it stands) places nothing.
bool referencePlaces(const RealPacket& p) {
    return p.refLat && p.refLon && std::fabs(*p.refLat) <= 90 && std::fabs(*p.refLon) <= 180;
}

std::map<std::string, Agreement> agreementPerCategory() {
    std::map<std::string, Agreement> counts;
    for (const DecodedPacket& d : decodedCorpus()) {
        const RealPacket& p = *d.packet;
        Agreement& a = counts[p.category];
        ++a.packets;
        const bool weGive = !d.decoded.Lat.empty();
        if (!referencePlaces(p)) {
            a.weAlonePlace += weGive ? 1 : 0;
            continue;
        }
        ++a.direwolfPlaces;
        const auto lat = degreesReadLikeDirewolf(d.decoded.Lat, 2);
        const auto lon = degreesReadLikeDirewolf(d.decoded.Lon, 3);
        a.wePlaceToo += weGive ? 1 : 0;
        if (lat && lon && std::fabs(*lat - *p.refLat) <= kAgreementDegrees &&
            std::fabs(*lon - *p.refLon) <= kAgreementDegrees) {
            ++a.within;
        }
    }
    return counts;
}

// The figures per category, printed for the record, and the share that must agree.
TEST(RealTraffic, PlacesWhatDirewolfPlaces) {
    Agreement total;
    for (const auto& [category, a] : agreementPerCategory()) {
        std::cout << category << ": " << a.packets << " packets, Direwolf places "
                  << a.direwolfPlaces << ", we place " << a.wePlaceToo << ", within "
                  << kAgreementDegrees << " deg " << a.within << ", only we place "
                  << a.weAlonePlace << "\n";
        total.direwolfPlaces += a.direwolfPlaces;
        total.wePlaceToo += a.wePlaceToo;
        total.within += a.within;
    }
    std::cout << "total: Direwolf places " << total.direwolfPlaces << ", we place "
              << total.wePlaceToo << ", within " << kAgreementDegrees << " deg " << total.within
              << "\n";
    EXPECT_GE(total.within * 100, total.direwolfPlaces * 99);
}

TEST(RealTraffic, EveryPositionLiesOnTheGlobe) {
    for (const DecodedPacket& d : decodedCorpus()) {
        const Decoded& report = d.decoded;
        EXPECT_EQ(report.Lat.empty(), report.Lon.empty()) << d.packet->id << " " << report;
        if (report.Lat.empty()) {
            continue;
        }
        const auto lat = degreesReadLikeDirewolf(report.Lat, 2);
        const auto lon = degreesReadLikeDirewolf(report.Lon, 3);
        ASSERT_TRUE(lat && lon) << d.packet->id << " " << report;
        EXPECT_LE(std::fabs(*lat), 90.0) << d.packet->id << " " << report;
        EXPECT_LE(std::fabs(*lon), 180.0) << d.packet->id << " " << report;
    }
}

TEST(RealTraffic, NoPositionFarFromDirewolfs) {
    for (const DecodedPacket& d : decodedCorpus()) {
        const RealPacket& p = *d.packet;
        const auto lat = degreesReadLikeDirewolf(d.decoded.Lat, 2);
        const auto lon = degreesReadLikeDirewolf(d.decoded.Lon, 3);
        if (lat && lon && p.refLat && p.refLon) {
            EXPECT_LE(kilometresBetween(*lat, *lon, *p.refLat, *p.refLon), kFarthestKilometres)
                << p.id << " " << infoOf(p) << " " << d.decoded;
        }
    }
}

// Direwolf's reference decodes the outer packet of a wrapped one; ours decodes what it wraps.
TEST(RealTraffic, PlacesNothingDirewolfLeavesUnplacedUnlessARuleAsksForIt) {
    for (const DecodedPacket& d : decodedCorpus()) {
        const RealPacket& p = *d.packet;
        if ((p.refLat && p.refLon) || d.decoded.Lat.empty() || p.category == "third_party") {
            continue;
        }
        EXPECT_TRUE(positionsDirewolfDoesNotGive().contains(p.id))
            << p.id << " " << infoOf(p) << " " << d.decoded;
    }
}

} // namespace
} // namespace velmora::testing
