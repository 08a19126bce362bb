/*
 * Checks compressedPosition, which writes the 13-byte compressed APRS position body, by feeding
 * its output through the full receive decoder. The test compares the decoded latitude, longitude,
 * course and speed with what was sent, within the steps the format allows. Two helpers turn the
 * decoder's degree-and-minute text into signed degrees and run the decoder with an error log that
 * must stay empty. Separate cases pin the exact bytes of the protocol's worked example and the
 * letters written for overlay digits.
 */
#include "core/aprs/decoder.h"
#include "core/gps/compressed_position.h"
#include "support/fakes.h"
#include "support/monitor_texts.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

// "4930.00N" or "07245.00W" as signed degrees.
double degreesOf(const std::string& text) {
    // A latitude such as 4930.00N is eight characters with two degree digits; anything else is
    // read as a longitude with three. The five characters after the degrees are the minutes.
    const std::size_t degreeDigits = text.size() == 8 ? 2 : 3;
    const double degrees = std::stod(text.substr(0, degreeDigits));
    const double minutes = std::stod(text.substr(degreeDigits, 5));
    const char hemisphere = text.back();
    const double value = degrees + minutes / 60.0;
    // For example, 07245.00W gives 72 + 45/60 = 72.75, negated for W to -72.75.
    return hemisphere == 'S' || hemisphere == 'W' ? -value : value;
}

// Wraps the info field as a monitored line, runs the whole decoder on it, and fails the case if
// anything was logged.
DecodedReport decodeBeacon(const std::string& info) {
    testing::RecordingErrorLog log;
    DecodedReport report;
    decodeRX(testing::monitorText(info), report, log);
    EXPECT_TRUE(log.records.empty());
    return report;
}

struct RoundTripCase {
    std::string name;
    CompressedPositionFields fields;
    // What the decoder reads back.
    double latitude;
    double longitude;
    std::optional<int> course;
    std::optional<double> knots;
};

class CompressedRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CompressedRoundTrip, DecodesToWhatWasSent) {
    const RoundTripCase& c = GetParam();
    const std::string body = compressedPosition(c.fields);
    // The 13 bytes are the symbol table, four of latitude, four of longitude, the symbol code, two
    // of course and speed, and the compression type.
    ASSERT_EQ(body.size(), 13u) << body;
    const DecodedReport report = decodeBeacon("!" + body + "Mobile");
    ASSERT_EQ(report.kind, kKindPosition);
    // Minutes come back cut to hundredths: within 1/6000 of a degree and the base-91 step.
    EXPECT_NEAR(degreesOf(report.Lat), c.latitude, 1.0 / 6000 + 1e-5) << report.Lat;
    EXPECT_NEAR(degreesOf(report.Lon), c.longitude, 1.0 / 6000 + 1e-5) << report.Lon;
    EXPECT_EQ(report.other, "Mobile");
    // Courses go in 4° steps, so 270 reads back 272 and 45 reads 44. North, sent as 0, 358 or 360,
    // reads 360 in each case, a parked station included.
    EXPECT_EQ(report.facts.motion.courseDegrees, c.course);
    ASSERT_EQ(report.facts.motion.speedKnots.has_value(), c.knots.has_value());
    if (c.knots) {
        // Speed goes in steps of 8 %: within half a step of knots + 1.
        EXPECT_NEAR(*report.facts.motion.speedKnots + 1.0, *c.knots + 1.0, (*c.knots + 1.0) * 0.04);
    }
}

// In NotANumberIsZero every number is NaN, and the result reads back as position 0, 0, course 360
// and speed 0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Values past ±90° and ±180° are clamped to the edges. A speed of 1e9 knots reads back as the top
// of the scale, 1.08^89 - 1 knots. The lambda names each case after its row.
INSTANTIATE_TEST_SUITE_P(
    Table, CompressedRoundTrip,
    ::testing::Values(
        RoundTripCase{"NorthWest", {49.5, -72.75, '/', '>', 88.0, 36.2}, 49.5, -72.75, 88, 36.2},
        RoundTripCase{"SouthEast",
                      {-33.8607, 151.2089, '/', '>', 270.0, 10.0},
                      -33.8607,
                      151.2089,
                      272,
                      10.0},
        RoundTripCase{
            "NorthParked", {51.502, -0.1242, '/', '>', 0.0, 0.0}, 51.502, -0.1242, 360, 0.0},
        RoundTripCase{
            "CourseJustWestOfNorth", {10.0, 10.0, '/', '>', 358.0, 5.0}, 10.0, 10.0, 360, 5.0},
        RoundTripCase{"Course360", {10.0, 10.0, '/', '>', 360.0, 5.0}, 10.0, 10.0, 360, 5.0},
        RoundTripCase{"FastNorthEast", {45.0, 90.0, '/', '>', 45.0, 120.0}, 45.0, 90.0, 44, 120.0},
        RoundTripCase{"SpeedBeyondTheScaleCapped",
                      {0.0, 0.0, '/', '>', 88.0, 1e9},
                      0.0,
                      0.0,
                      88,
                      std::pow(1.08, 89) - 1.0},
        RoundTripCase{"WithoutMotion",
                      {12.25, -12.25, '/', '-', std::nullopt, std::nullopt},
                      12.25,
                      -12.25,
                      std::nullopt,
                      std::nullopt},
        RoundTripCase{
            "SouthPoleEastEdge", {-90.0, 180.0, '/', '>', 180.0, 1.0}, -90.0, 180.0, 180, 1.0},
        RoundTripCase{
            "NorthPoleWestEdge", {90.0, -180.0, '\\', '>', 180.0, 1.0}, 90.0, -180.0, 180, 1.0},
        RoundTripCase{
            "BeyondTheEdgesClamped", {95.0, -200.0, '/', '>', 180.0, 1.0}, 90.0, -180.0, 180, 1.0},
        RoundTripCase{"NotANumberIsZero", {kNaN, kNaN, '/', '>', kNaN, kNaN}, 0.0, 0.0, 360, 0.0}),
    [](const auto& info) { return info.param.name; });

// Exact bytes are checked here because the round trip alone would pass for any encoding the
// decoder undoes.
TEST(CompressedPosition, WritesTheBytesOfTheProtocolsExample) {
    // 49°30' N, 72°45' W, car, course 88°, 36.2 knots, current fix from RMC, by software.
    EXPECT_EQ(compressedPosition({49.5, -72.75, '/', '>', 88.0, 36.2}), "/5L!!<*e7>7P[");
}

// An overlay digit becomes the letter that many places past a, so 3 becomes d, while a letter
// overlay stays as given. With no motion, the course, speed and type bytes are three blanks.
TEST(CompressedPosition, OverlayDigitsGoOutAsLetters) {
    EXPECT_EQ(compressedPosition({49.5, -72.75, '3', '#', std::nullopt, std::nullopt}),
              "d5L!!<*e7#   ");
    EXPECT_EQ(compressedPosition({49.5, -72.75, 'S', '#', std::nullopt, std::nullopt}),
              "S5L!!<*e7#   ");
}

} // namespace
} // namespace velmora
