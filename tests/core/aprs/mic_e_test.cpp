// Mic-E reports: latitude from the destination, longitude from the information field.
#include "core/aprs/decode_context.h"
#include "decode_helpers.h"

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

// A Mic-E information field: the type character, then the longitude bytes i2 to i4, three
// speed and course bytes and the symbol code ">".
std::string micEField(int i2, int i3, int i4, char type = '`') {
    return std::string{type, static_cast<char>(i2), static_cast<char>(i3), static_cast<char>(i4)} +
           "l\"v>/";
}

std::string convert(const std::string& info, const std::string& destination) {
    aprs_detail::ShortText result;
    EXPECT_TRUE(aprs_detail::decodeMicE(info, destination, result));
    return std::string(result.view());
}

TEST(DecodeMicE, WorkedExample) {
    EXPECT_EQ(convert(micEField(45, 40, 33), "S34RWW"), "=3342.77N/11712.05W>");
}

TEST(DecodeMicE, LongitudeRules) {
    struct Case {
        std::string destination;
        int i2, i3, i4;
        std::string result;
    };
    for (const Case& c : {
             Case{"S34RWW", 123, 40, 33, "=3342.77N/00512.05W>"}, // 195 - 190
             Case{"S34RWW", 113, 40, 33, "=3342.77N/10512.05W>"}, // 185 - 80
             Case{"S34RWW", 45, 90, 33, "=3342.77N/11702.05W>"},  // minutes 62 - 60
             Case{"S34R00", 45, 40, 37, "=3342.00N/01712.09E>"},  // no offset, east, .09
             Case{"S34R00", 28, 28, 28, "=3342.00N/00000.00E>"},
             Case{"S34L00", 45, 40, 33, "=334 .00S/01712.05E>"}, // ambiguity blank, south
             Case{"S34RWW", 20, 40, 33, "=3342.77N/09212.05W>"}, // 100 - 8
             Case{"S34R00", 20, 20, 20, "=3342.00N/00-80-8.0-8E>"},
             Case{"APRS", 45, 40, 33, "=0023.N/01712.05>"},     // d5, d6 missing
             Case{"s34RWW", 45, 40, 33, "=342.77N/11712.05W>"}, // lower case adds no digit
         }) {
        EXPECT_EQ(convert(micEField(c.i2, c.i3, c.i4), c.destination), c.result)
            << c.destination << " " << c.i2;
    }
}

TEST(DecodeMicE, SymbolIsLeftOutWhenTheFieldIsShort) {
    EXPECT_EQ(convert("`-(!", "S34RWW"), "=3342.77N/11712.05W");
}

TEST(DecodeMicE, FieldShorterThanFourCharactersFails) {
    aprs_detail::ShortText result;
    EXPECT_FALSE(aprs_detail::decodeMicE("`-(", "S34RWW", result));
    EXPECT_EQ(result.view(), "");
}

TEST(MicEStage, ReportGivesItsPositionButNoComment) {
    const Decoded d =
        decode(monitorText(micEField(45, 40, 33, '\'') + "Comment text", "WIDE2-1", "S34RWW"));
    EXPECT_EQ(d.kind, kKindPosition);
    EXPECT_EQ(d.Lat, "3342.77N");
    EXPECT_EQ(d.Lon, "11712.05W");
    EXPECT_EQ(d.other, "");
    EXPECT_TRUE(d.records.empty());
}

TEST(MicEStage, ReportWithoutFixOrWithBadDestinationHasNoPosition) {
    for (const char* destination : {"PPPP00", "APRS", "s34RWW"}) {
        const Decoded d = decode(monitorText(micEField(28, 28, 28), "", destination));
        EXPECT_EQ(d.Lat, "") << destination;
        EXPECT_EQ(d.Lon, "") << destination;
        EXPECT_EQ(d.kind, kKindPosition);
    }
}

TEST(MicEStage, ShortFieldIsOneRecordAndNoPosition) {
    const Decoded d = decode(monitorText("`-(", "", "S34RWW"));
    EXPECT_EQ(d.kind, kKindPosition);
    EXPECT_EQ(d.Lat, "");
    EXPECT_EQ(d.records.size(), 1U);
}

TEST(MicEStage, BytesAboveAsciiAreCodesUpTo255) {
    const Decoded d = decode(monitorText(micEField(0xff, 0xff, 0xff), "", "S34RWW"));
    // Degrees 327, minutes 167 and hundredths 227 make the text too long to be a position.
    EXPECT_EQ(d.Lat, "");
    EXPECT_EQ(d.Lon, "");
    EXPECT_EQ(d.other, "W>");
}

} // namespace
} // namespace velmora::testing
