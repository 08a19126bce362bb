// The engine's port list in words: valid ports only, whatever bytes come.
#include "core/link/agw_ports.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

using namespace std::string_literals;

// Each case pairs the engine's raw port list with the sentence agwPortsText makes from it. Only
// PortN entries whose text is not an invalid-channel note are named, and malformed input ends in
// the "no radio port" sentence.
TEST(AgwPorts, NamesTheValidPortsInWords) {
    struct Case {
        std::string data;
        std::string text;
    };
    // "Invalid channel" is matched in any letter case, and the bytes \x01 \x7f \xff are dropped
    // from a description. A 100-byte description is cut to kAgwPortDescriptionLimit. The first
    // case ends in a NUL that the s literal keeps.
    const std::vector<Case> cases = {
        {"1;Port1 first soundcard mono;Port2 INVALID CHANNEL;Port3 INVALID CHANNEL;Port4 "
         "INVALID CHANNEL;Port5 INVALID CHANNEL;Port6 INVALID CHANNEL;\0"s,
         "AGW System radio port 1: first soundcard mono"},
        {"2;Port1 first soundcard stereo left;Port2 first soundcard stereo right;",
         "AGW System radio ports 1: first soundcard stereo left, 2: first soundcard stereo right"},
        {"3;Port1 INVALID CHANNEL;Port2 Invalid channel;Port3 radio\x01\x7f\xffone;",
         "AGW System radio port 3: radioone"},
        {"1;port7;", "AGW System radio port 7"},
        {"1;Port1 " + std::string(100, 'x') + ";",
         "AGW System radio port 1: " + std::string(kAgwPortDescriptionLimit, 'x')},
        {"0;", "AGW System reports no radio port"},
        {"1;Port2 INVALID CHANNEL;", "AGW System reports no radio port"},
        {"", "AGW System reports no radio port"},
        {"Port1 no count;Portable 2;Port12345 too long;Port;;", "AGW System reports no radio port"},
        {"\0\0\0\0\x7f\0\0\0"s, "AGW System reports no radio port"},
    };
    // Streaming c.data on failure shows which input broke, raw bytes included.
    for (const Case& c : cases) {
        EXPECT_EQ(agwPortsText(c.data), c.text) << c.data;
    }
}

// With twelve valid entries, the first eight are named and the other four are only counted, so 12
// - 8 gives "and 4 more".
TEST(AgwPorts, NamesAtMostEightAndCountsTheRest) {
    std::string data = "12;";
    for (int port = 1; port <= 12; ++port) {
        data += "Port" + std::to_string(port) + " p" + std::to_string(port) + ";";
    }
    EXPECT_EQ(agwPortsText(data), "AGW System radio ports 1: p1, 2: p2, 3: p3, 4: p4, 5: p5, 6: "
                                  "p6, 7: p7, 8: p8 and 4 more");
}

} // namespace
} // namespace velmora
