// Logging in to APRS-IS: passcodes, the login line and its filter, and the server's answer.
#include "core/link/aprs_is_login.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace velmora {
namespace {

// The cases show the passcode depends only on the base callsign: case, surrounding spaces and any
// SSID suffix are ignored, so "NOCALL", "nocall", "NOCALL-9" and " NOCALL-15 " all give the same
// number.
TEST(AprsIsLogin, PasscodeOfTheBaseCallsignInAnyCase) {
    const struct {
        const char* callsign;
        int passcode;
    } cases[] = {
        {"NOCALL", 12960},      {"nocall", 12960}, {"NOCALL-9", 12960},
        {" NOCALL-15 ", 12960}, {"N0AAA", 15763},  {"n0aaa-1", 15763},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(aprsIsPasscode(c.callsign), c.passcode) << c.callsign;
    }
}

TEST(AprsIsLogin, LoginLineNamesTheProgramAndItsFilter) {
    // The callsign is upper-cased, and the filter clause comes after the version.
    EXPECT_EQ(aprsIsLoginLine("ab1cd-9", "18403", "0.1.0", "r/51.5/-0.1/100"),
              "user AB1CD-9 pass 18403 vers Velmora 0.1.0 filter r/51.5/-0.1/100\r\n");
    // An empty passcode is sent as -1, which logs in unverified.
    EXPECT_EQ(aprsIsLoginLine("AB1CD", "", "0.1.0", "m/100"),
              "user AB1CD pass -1 vers Velmora 0.1.0 filter m/100\r\n");
    // A blank filter drops the whole "filter" clause rather than sending an empty one.
    EXPECT_EQ(aprsIsLoginLine("AB1CD", "-1", "0.1.0", " "),
              "user AB1CD pass -1 vers Velmora 0.1.0\r\n");
}

TEST(AprsIsLogin, DefaultFilterAroundTheOwnPositionWhenThereIsOne) {
    // Coordinates are trimmed of spaces and give a range filter of 100 around the own position.
    EXPECT_EQ(defaultAprsIsFilter(" 51.5 ", "-0.12"), "r/51.5/-0.12/100");
    EXPECT_EQ(defaultAprsIsFilter("", ""), "t/m");
    // A missing coordinate, or a latitude outside the valid range such as 95, falls back to "t/m".
    EXPECT_EQ(defaultAprsIsFilter("51.5", ""), "t/m");
    EXPECT_EQ(defaultAprsIsFilter("95", "0"), "t/m");
}

TEST(AprsIsLogin, LogrespGivesCallsignVerificationAndServer) {
    const auto verified = parseLogresp("# logresp AB1CD-9 verified, server T2TEST");
    ASSERT_TRUE(verified);
    EXPECT_EQ(verified->callsign, "AB1CD-9");
    EXPECT_TRUE(verified->verified);
    EXPECT_EQ(verified->server, "T2TEST");

    // The space after '#' is optional, and a reply with no server part gives an empty server.
    const auto unverified = parseLogresp("#logresp AB1CD unverified");
    ASSERT_TRUE(unverified);
    EXPECT_FALSE(unverified->verified);
    EXPECT_EQ(unverified->server, "");

    // The rejected lines are another server comment, a logresp with no verification word, one with
    // an unknown word, a logresp inside a packet's information field rather than a server comment,
    // and an empty line.
    for (const char* other : {"# aprsc 2.1.14", "# logresp AB1CD", "# logresp AB1CD maybe,",
                              "AB1CD>APRS:# logresp AB1CD verified", ""}) {
        EXPECT_FALSE(parseLogresp(other)) << other;
    }
}

} // namespace
} // namespace velmora
