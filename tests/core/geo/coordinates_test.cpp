// Conversions between coordinate texts and decimal degrees.
#include "core/geo/coordinates.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace velmora {
namespace {

struct DecimalCase {
    const char* text;
    double expected;
};

TEST(ConvertLatORLontoDecimal, ReadsDottedTexts) {
    const DecimalCase cases[] = {
        {"51.30.00N", 51.5},
        {"000.07.30W", -0.121667},
        {"33.52.10S", -33.868333},
        {"51.30N", 51.5},         // minutes without decimals
        {"49.03.50N", 49.058333}, // minutes, not seconds
        {"072.01.75W", -72.029167},
        {"51.30,50N", 51.508333}, // decimal comma
        {"51,30,50N", 51.508333},
        {"151.15.00E", 151.25},
        {"51.N", 51.0},            // no minutes read as 0
        {"51. 3 0.00N", 51.5},     // blanks inside the minutes are skipped
        {"51.30.5.5N", 51.508333}, // the minutes stop where the number stops
        {"51.xyzN", 51.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(convertLatORLontoDecimal(c.text), c.expected, 1e-5) << c.text;
    }
}

TEST(ConvertLatORLontoDecimal, UnreadableTextsGiveMinusOne) {
    for (const char* text : {"", "51.30.00", "5130N", "n.30.00N", ".30.00N", "51.30.00n", "1e3.30N",
                             "N", "51.", "5 1.30N"}) {
        EXPECT_EQ(convertLatORLontoDecimal(text), -1.0F) << text;
    }
}

TEST(ConvertLatORLontoDecimal, ReturnsSinglePrecision) {
    EXPECT_EQ(convertLatORLontoDecimal("49.03.50N"), static_cast<float>(49.0 + 3.5 / 60.0));
}

TEST(ConvertLatORLontoDecimal, HugeValuesAreUnreadable) {
    std::string huge(60, '9');
    huge += ".00N"; // appended, not added: GCC 12 at -O1 misreads operator+ as out of bounds
    EXPECT_EQ(convertLatORLontoDecimal(huge), -1.0F);
    EXPECT_EQ(convertLatORLontoDecimal("1.1e999N"), -1.0F);
}

TEST(ReadAprsDegrees, ReadsTheTextsAsTheMapsDoAndTellsTheUnreadable) {
    struct Case {
        const char* text;
        bool lat;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"5130.12N", true, 51.502},
        {"00007.45W", false, -0.124167},
        {"18000.00W", false, -180.0},
        {"9049.0DN", true, 90.816667},
        {"5130.1 N", true, 51.501667},
        {"11037,44W", false, -110.624},
        {"4847682N", true, 48 + 47682 / 60.0},
        {"    .  N", true, std::nullopt},
        {"A,0353,N", true, std::nullopt},
        {"5", true, std::nullopt},
        {"5130.12", true, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto degrees = readAprsDegrees(c.text, c.lat);
        ASSERT_EQ(degrees.has_value(), c.expected.has_value()) << c.text;
        if (degrees) {
            EXPECT_NEAR(*degrees, *c.expected, 1e-5) << c.text;
        }
    }
}

struct TextCase {
    double value;
    bool lat;
    const char* dotted;
    const char* aprs;
};

TEST(ConvertDecimaltoLatORLon, WritesBothForms) {
    const TextCase cases[] = {
        {51.5, true, "51.30.00N", "5130.00N"},
        {-0.125, false, "000.07.50W", "00007.50W"},
        {5.5, true, "05.30.00N", "0530.00N"},
        {49.0583333, true, "49.03.49N", "4903.49N"}, // 3.499998 minutes cut, not rounded
        {0.0, true, "00.00.00N", "0000.00N"},
        {0.0, false, "000.00.00E", "00000.00E"},
        {-0.00001, true, "00.00.00S", "0000.00S"}, // letter follows the sign
        {-0.0, true, "00.00.00N", "0000.00N"},
        {49.99999999, true, "50.00.00N", "5000.00N"},
        {49.001, true, "49.00.06N", "4900.06N"},
        {10.0 + 59.999 / 60.0, true, "10.59.99N", "1059.99N"},
        {-33.868333, true, "33.52.09S", "3352.09S"},
        {151.25, false, "151.15.00E", "15115.00E"},
        {-179.999999, false, "179.59.99W", "17959.99W"},
        {1234.5, true, "1234.30.00N", "123430.00N"}, // a longer degree text stays whole
        {1e-8, false, "000.00.00E", "00000.00E"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convertDecimaltoLatORLon(c.value, c.lat, true), c.dotted) << c.value;
        EXPECT_EQ(convertDecimaltoLatORLon(c.value, c.lat, false), c.aprs) << c.value;
    }
}

TEST(ConvertDecimaltoLatORLon, NonFiniteValuesGiveTheZeroTexts) {
    for (double value :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(convertDecimaltoLatORLon(value, true, true), "00.00.00N");
        EXPECT_EQ(convertDecimaltoLatORLon(value, false, true), "000.00.00W");
        EXPECT_EQ(convertDecimaltoLatORLon(value, true, false), "0000.00N");
        EXPECT_EQ(convertDecimaltoLatORLon(value, false, false), "00000.00W");
    }
}

TEST(ConvertDecimaltoLatORLon, HugeValuesAreWrittenWhole) {
    const std::string text = convertDecimaltoLatORLon(1e300, true, false);
    EXPECT_EQ(text.size(), 301U + 6U);
    EXPECT_EQ(text.substr(text.size() - 6), "00.00N");
}

TEST(ConvertDecimaltoLatORLon, RoundTripsThroughTheReaderToTheHundredth) {
    for (double value = -89.99; value < 90; value += 0.7311) {
        const float back = convertLatORLontoDecimal(convertDecimaltoLatORLon(value, true, true));
        EXPECT_NEAR(back, value, 0.01 / 60 + 1e-5) << value;
    }
}

// A map of 2880 x 1440 units from 51.40N 000.45W (top left) to 51.20N 000.15E, calibrated
// the way the map windows do it.
struct MapAxis {
    float max;
    float min;
    float size;
    float unit() const { return (max - min) / size; }
};

const MapAxis kLatAxis{convertLatORLontoDecimal("51.40.00N"), convertLatORLontoDecimal("51.20.00N"),
                       1440.0F};
const MapAxis kLonAxis{convertLatORLontoDecimal("000.45.00W"),
                       convertLatORLontoDecimal("000.15.00E"), 2880.0F};

struct XYCase {
    const char* text;
    bool lat;
    std::int32_t expected;
};

TEST(ConvertLatORLontoXY, PlacesPositionsOnTheMap) {
    const XYCase cases[] = {
        {"5140.00N", true, 0},    // top edge
        {"5120.00N", true, 1440}, // bottom edge
        {"5130.00N", true, 720},
        {"5130,00N", true, 720},    // decimal comma
        {"00045.00W", false, 0},    // left edge
        {"00015.00E", false, 2880}, // right edge
        {"00015.00W", false, 1440},
        {"5141.00N", true, -1}, // above the map
        {"5119.99N", true, -1}, // below the map
        {"00046.00W", false, -1},
        {"00016.00E", false, -1},
        {"5", true, -1}, // too short for the degrees
        {"00", false, -1},
        {"5130.00n", true, -1}, // unreadable: -1 degree, off this map
    };
    for (const auto& c : cases) {
        const MapAxis& axis = c.lat ? kLatAxis : kLonAxis;
        EXPECT_EQ(convertLatORLontoXY(c.text, axis.unit(), axis.max, axis.min, c.lat), c.expected)
            << c.text;
    }
}

TEST(ConvertLatORLontoXY, UnreadableTextCountsAsMinusOneDegree) {
    // A longitude axis from 2 W to 0: -1 degree lies in the middle.
    EXPECT_EQ(convertLatORLontoXY("junk", -1.0F / 100.0F, -2.0F, 0.0F, false), 100);
}

TEST(ConvertLatORLontoXY, RoundsHalvesToEven) {
    // With one degree per unit, 2.5 and 3.5 units from the top edge.
    EXPECT_EQ(convertLatORLontoXY("0730.00N", 1.0F, 10.0F, 0.0F, true), 2);
    EXPECT_EQ(convertLatORLontoXY("0630.00N", 1.0F, 10.0F, 0.0F, true), 4);
    // 3.4999995 units: a half once rounded to 5 decimals, so it goes to the even 4.
    EXPECT_EQ(convertLatORLontoXY("0630.00002N", 1.0F, 10.0F, 0.0F, true), 4);
}

TEST(ConvertLatORLontoXY, DegenerateCalibrationsGiveMinusOne) {
    EXPECT_EQ(convertLatORLontoXY("5130.00N", 0.0F, 52.0F, 51.0F, true), -1);
    EXPECT_EQ(convertLatORLontoXY("5130.00N", 1e-30F, 52.0F, 51.0F, true), -1); // too far
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(convertLatORLontoXY("5130.00N", nan, 52.0F, 51.0F, true), -1);
    EXPECT_EQ(convertLatORLontoXY("5130.00N", 1.0F, nan, 51.0F, true), -1);
}

// The one form every window shows a place in, read back from what the station table holds.
TEST(ReadablePosition, DegreesAndMinutesWithTheHemisphere) {
    struct Case {
        double lat;
        double lon;
        const char* expected;
    };
    const Case cases[] = {
        {*readAprsDegrees("5116.81N", true), *readAprsDegrees("00021.59W", false),
         "51\u00b016.81\u2032N 0\u00b021.59\u2032W"},
        {-33.868333, 151.25, "33\u00b052.10\u2032S 151\u00b015.00\u2032E"},
        {49.0833333, -0.001, "49\u00b005.00\u2032N 0\u00b000.06\u2032W"},
        {50.9999999, -179.99999, "51\u00b000.00\u2032N 180\u00b000.00\u2032W"}, // carries
        {0, -0.0000001, "0\u00b000.00\u2032N 0\u00b000.00\u2032E"},             // no minus zero
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readablePosition(c.lat, c.lon), c.expected) << c.lat << " " << c.lon;
    }
    EXPECT_EQ(readableCoordinate(std::numeric_limits<double>::quiet_NaN(), true), "");
    EXPECT_EQ(readableCoordinate(1e300, false), "");
}

} // namespace
} // namespace velmora
