// The list windows' lines: column widths, cut fields, star-free paths, details and captions.
#include "core/lists/list_lines.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

// Each expected line is built from three fixed columns: the callsign cut or padded to 10, the path
// padded to 44 with its stars dropped, then one space and the status cut or padded to 70. For
// example, "VERYLONGCALL-12" keeps "VERYLONGCA", "A*,B*,C*" becomes "A,B,C", and "TCPIP*" is shown
// as "through the internet" while "Heard Direct" stays as sent.
TEST(StationListLine, FillsFixedColumns) {
    struct Case {
        StationRecord station;
        std::string expected;
    };
    // The last case is an empty record, which must still give a full line of blanks.
    const Case cases[] = {
        {{"AB1CD-9 ", "5130.12N", "00007.45W", "On air", "WIDE1-1*", "Test"},
         "AB1CD-9   " + ("WIDE1-1" + blanks(37)) + " " + "On air" + blanks(64)},
        {{"AB1CD-9 ", "", "", "", "Heard Direct", ""},
         "AB1CD-9   " + ("Heard Direct" + blanks(32)) + " " + blanks(70)},
        {{"VERYLONGCALL-12", "", "", std::string(80, 's'), "A*,B*,C*", ""},
         "VERYLONGCA" + ("A,B,C" + blanks(39)) + " " + std::string(70, 's')},
        {{"EF2GH", "", "", "", "TCPIP*", ""},
         "EF2GH     " + ("through the internet" + blanks(24)) + " " + blanks(70)},
        {{}, blanks(10) + blanks(44) + " " + blanks(70)},
    };
    for (const auto& c : cases) {
        const std::string line = stationListLine(c.station);
        EXPECT_EQ(line, c.expected) << c.station.callsign;
        // The width is 10 + 44 + 1 + 70 = 125 whatever the inputs, so the windows can rely on
        // fixed columns.
        EXPECT_EQ(line.size(), 125u);
    }
}

TEST(MessageListLine, FillsFixedColumns) {
    // Sender padded to 10, addressee to 10 plus a space, and text padded or cut to 60, so a
    // 61-character text loses its last character and "BLN1ABCDEFGH" keeps "BLN1ABCDEF".
    EXPECT_EQ(messageListLine({"AB1CD-9 ", "NOCALL-9", "Hello"}),
              "AB1CD-9   NOCALL-9   Hello" + blanks(55));
    EXPECT_EQ(messageListLine({"ABCDEFGHIJKL", "BLN1ABCDEFGH", std::string(61, 'x')}),
              "ABCDEFGHIJBLN1ABCDEF " + std::string(60, 'x'));
}

// Each label is padded so its value starts in column twelve, and each field starts with a carriage
// return; the callsign here is not cut, unlike in the list line.
TEST(StationDetailsText, LabelsEveryFieldInColumnTwelve) {
    const StationRecord station{"VERYLONGCALL-12", "5130.12N", "00007.45W",
                                "Net open",        "WIDE1-1*", "Test"};
    EXPECT_EQ(stationDetailsText(station), "\rCallsign:  VERYLONGCALL-12"
                                           "\rLatitude:  5130.12N"
                                           "\rLongitude: 00007.45W"
                                           "\rPath:      WIDE1-1*"
                                           "\rStatus:    Net open"
                                           "\rComment:   Test");
}

// The count goes in brackets with no cap, as 10001 shows.
TEST(Captions, CountLines) {
    EXPECT_EQ(stationsHeardCaption(0), "Stations Heard [0]");
    EXPECT_EQ(stationsHeardCaption(12), "Stations Heard [12]");
    EXPECT_EQ(messagesReceivedCaption(10001), "Messages Received [10001]");
}

} // namespace
} // namespace velmora
