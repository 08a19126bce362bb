// Callsigns, paths and network addresses as the settings take them.
#include "core/app/address_rules.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Taken: a base of one to six characters, any case, with an optional SSID from 0 to 15. Refused:
// an empty base, seven characters, a dangling dash, 16, a leading zero, a blank, two SSIDs, a star
// and a byte above 127.
TEST(AddressRules, CallsignsAndPaths) {
    for (const char* call : {"A", "AB1CD", "W1AW-0", "ab1cd-9", "N0CALL-15", "123456-1"}) {
        EXPECT_TRUE(isStationCallsign(call)) << call;
    }
    for (const char* call : {"", "-1", "ABCDEFG", "AB1CD-", "AB1CD-16", "AB1CD-09", "AB CD",
                             "AB1CD-1-2", "AB*", "É"}) {
        EXPECT_FALSE(isStationCallsign(call)) << call;
    }
    // A destination and up to eight further calls, with a comma between each and none empty. A
    // ninth call, a blank or a star is refused.
    EXPECT_TRUE(isUnprotoPath("APZVLM,WIDE1-1,WIDE2-1"));
    EXPECT_TRUE(isUnprotoPath("APRS,A,B,C,D,E,F,G,H"));
    for (const char* path : {"", "APRS,", ",WIDE1-1", "APRS,,WIDE1-1", "APRS,A,B,C,D,E,F,G,H,I",
                             "APRS WIDE1-1", "APRS,WIDE1-1*"}) {
        EXPECT_FALSE(isUnprotoPath(path)) << path;
    }
}

// Taken: dotted quads of 0 to 255 with no leading zeros, names of letters, digits and inner dashes
// with an optional final dot, and IPv6 with or without :: or a trailing quad. A port suffix, an
// underscore or a wrong group count is refused.
TEST(AddressRules, NetworkAddresses) {
    for (const char* address :
         {"127.0.0.1", "255.255.255.255", "localhost", "rotate.aprs2.net", "my-host.", "::1",
          "::", "fe80::1", "2001:db8:0:0:0:0:0:1", "::ffff:192.0.2.1", "1:2:3:4:5:6:1.2.3.4"}) {
        EXPECT_TRUE(isNetworkAddress(address)) << address;
    }
    for (const char* address :
         {"", "hello world", "256.1.1.1", "1.2.3", "01.2.3.4", "1.2.3.4.5", "-host", "host-",
          "a..b", ".", "1::2::3", "1:2:3:4:5:6:7:8:9", "1:2:3:4:5:6:7",
          "12345::", ":1::", "1::2:3:4:5:6:7:8", "::1.2.3", "host_name", "1.2.3.4:8000"}) {
        EXPECT_FALSE(isNetworkAddress(address)) << address;
    }
}

} // namespace
} // namespace velmora
