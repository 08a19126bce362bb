// Raw AX.25 frames: address fields with their has-been-repeated bits, the heard path they give,
// and the pairing of raw frames with the engine's monitor frames.
#include "core/link/ax25_frame.h"
#include "core/link/raw_pairing.h"
#include "support/monitor_texts.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

using namespace std::string_literals;

// Converts two hex digits at a time. A trailing odd digit is skipped because the loop needs i + 1
// inside the string, and std::stoi throws on a non-hex pair.
std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// "APRS", "AB1CD-9", "N0DIG-3*", "WIDE2-1" as Direwolf hands them out after "k": the SSID bytes
// 0x60 | SSID << 1, bit 7 set on a repeated digipeater, bit 0 on the last address.
const std::string kApRs = "82a0a4a6404060";
const std::string kAb1cd9 = "82846286884072";

// One case: the digipeater bytes that follow the destination and the source, and the two
// renderings of the path expected from them.
struct PathCase {
    const char* name;
    std::string addressHex; // the digipeater addresses
    std::string heard;      // heardPath
    std::string shown;      // shownPath, as Direwolf's monitor text has it
};

TEST(Ax25Frame, HeardPathMarksTheLastRepeatedAddress) {
    // heardPath marks only the last address with its repeated bit set, even when earlier ones
    // carry it too; in the two-digipeater case all four are set but only WIDE2 gets '*'. shownPath
    // drops every mark, as the monitor text does.
    const std::vector<PathCase> cases = {
        {"direct with WIDE1-1,WIDE2-1",
         "ae92888a624062"
         "ae92888a644063",
         "WIDE1-1,WIDE2-1", "WIDE1-1,WIDE2-1"},
        {"one digipeater",
         "9c6088928e40e6"
         "ae92888a644063",
         "N0DIG-3*,WIDE2-1", "N0DIG-3,WIDE2-1"},
        {"one digipeater, WIDE2 used up",
         "9c6088928e40e6"
         "ae92888a6440e1",
         "N0DIG-3,WIDE2*", "N0DIG-3,WIDE2"},
        {"two digipeaters, WIDE1 and WIDE2 used up",
         "9c6088928e40e0"
         "ae92888a6240e0"
         "9c6288928e40e0"
         "ae92888a6440e1",
         "N0DIG,WIDE1,N1DIG,WIDE2*", "N0DIG,WIDE1,N1DIG,WIDE2"},
        {"WIDE2-2 with one hop taken",
         "9c6088928e40e0"
         "ae92888a644063",
         "N0DIG*,WIDE2-1", "N0DIG,WIDE2-1"},
        {"gated from the internet", "a886a092a04061", "TCPIP", "TCPIP"},
        {"no path", "", "", ""},
    };
    for (const PathCase& c : cases) {
        // Destination and source always come first. The source here lacks the last-address bit, so
        // the digipeater bytes decide where the address field ends.
        std::string address = kApRs + kAb1cd9 + c.addressHex;
        if (c.addressHex.empty()) {
            address.back() = '3'; // the source is the last address
        }
        // The information field is appended as raw bytes after the hex conversion, so it never
        // passes through fromHex.
        const auto frame = parseAx25Frame(fromHex(address + "03f0") + "!5130.12N/00007.45W-");
        ASSERT_TRUE(frame) << c.name;
        EXPECT_EQ(heardPath(*frame), c.heard) << c.name;
        EXPECT_EQ(shownPath(*frame), c.shown) << c.name;
        EXPECT_EQ(frame->source.call, "AB1CD-9") << c.name;
        EXPECT_EQ(frame->destination.call, "APRS") << c.name;
        EXPECT_TRUE(frame->isUi) << c.name;
        EXPECT_EQ(frame->info, "!5130.12N/00007.45W-") << c.name;
    }
}

TEST(Ax25Frame, BrokenAddressFieldsAreRefused) {
    // The last case uses ten addresses of 7 bytes each without the last-address bit, then one with
    // it. That makes eleven, more than a destination, a source and eight digipeaters.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"cut inside an address", fromHex(kApRs + "8284")},
        {"only one address", fromHex("82a0a4a6404061"
                                     "03f0")},
        {"no last-address bit", fromHex(kApRs + kAb1cd9.substr(0, 12) + "60" + "03f0")},
        {"no control byte", fromHex(kApRs + kAb1cd9.substr(0, 12) + "61")},
        {"eleven addresses", fromHex(std::string(10 * 14, '8') + "82a0a4a6404061" + "03f0")},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_FALSE(parseAx25Frame(bytes)) << name;
    }
}

TEST(Ax25Frame, WrittenFramesReadBackTheSame) {
    const auto bytes =
        writeAx25UiFrame("NOCALL-9", "APRS", {"N0DIG-3*", "WIDE2-1"}, "Hello\xC0\xDB");
    ASSERT_TRUE(bytes);
    // The 28 bytes are four 7-byte addresses: destination, source and both digipeaters. Only the
    // first six bytes of kApRs are reused, because the writer's destination SSID byte differs from
    // it.
    EXPECT_EQ(bytes->substr(0, 14 + 14), fromHex(kApRs.substr(0, 12) + "e0" +
                                                 "9c9e8682989872"
                                                 "9c6088928e40e6"
                                                 "ae92888a644063"));
    const auto frame = parseAx25Frame(*bytes);
    ASSERT_TRUE(frame);
    // The TNC2 form keeps the '*' mark and the information bytes unchanged, including 0xC0 and
    // 0xDB. These bytes need escaping only in KISS framing, not inside the AX.25 frame.
    EXPECT_EQ(ax25ToTnc2(*frame), "NOCALL-9>APRS,N0DIG-3*,WIDE2-1:Hello\xC0\xDB");
    // A mark on the last used hop means every hop before it was used too.
    const auto both =
        parseAx25Frame(writeAx25UiFrame("A", "B", {"N0DIG-3", "WIDE2*"}, "x").value());
    // Marking only WIDE2 also set the repeated bit on N0DIG-3, yet heardPath still marks only the
    // last hop.
    EXPECT_TRUE(both->digipeaters[0].repeated);
    EXPECT_EQ(heardPath(*both), "N0DIG-3,WIDE2*");
    // The writer refuses a callsign over six characters, an SSID above 15, and nine digipeaters,
    // one more than the eight allowed.
    EXPECT_FALSE(writeAx25UiFrame("TOOLONGCALL", "APRS", {}, "x"));
    EXPECT_FALSE(writeAx25UiFrame("AB1CD-16", "APRS", {}, "x"));
    EXPECT_FALSE(writeAx25UiFrame("AB1CD", "APRS", std::vector<std::string>(9, "WIDE"), "x"));
}

TEST(Ax25Frame, AddressesAreSixPrintableCharactersAndAnSsidUpTo15) {
    // Lower case is accepted, and so is SSID 0 written out.
    for (const char* good : {"A", "AB1CD-9", "WIDE2-1", "N0CALL-15", "ab-0"}) {
        EXPECT_TRUE(isAx25Address(good)) << good;
    }
    // The rejected forms are empty, a bare SSID, seven characters, SSID 16, a leading zero in the
    // SSID, a dash with no SSID, a space, a non-digit SSID and a control character.
    for (const char* bad :
         {"", "-1", "ABCDEFG", "AB1CD-16", "AB1CD-05", "AB1CD-", "AB CD", "AB1CD-1a", "AB\x01"}) {
        EXPECT_FALSE(isAx25Address(bad)) << bad;
    }
}

// Builds a 'K' raw frame: a zero byte in front of the AX.25 bytes. .value() throws if the writer
// refuses the addresses.
AgwFrame rawFrame(const std::string& source, const std::vector<std::string>& path,
                  const std::string& info, std::uint8_t port = 0) {
    AgwFrame frame;
    frame.kind = 'K';
    frame.port = port;
    frame.data = "\0"s + writeAx25UiFrame(source, "APRS", path, info).value();
    return frame;
}

// The monitor frame always shows "WIDE1-1,WIDE2-1". The path a pairing reports must therefore come
// from the matching raw frame, not from this text.
AgwFrame heard(const std::string& source, const std::string& info, std::uint8_t port = 0) {
    AgwFrame frame = testing::monitorFrame(source, "WIDE1-1,WIDE2-1", info);
    frame.port = port;
    return frame;
}

// One event: a raw frame arriving (path set) or a monitor frame arriving (expected path or "-").
struct PairingStep {
    AgwFrame frame;
    std::string expected; // for a "U" frame: the heard path, "-" for none
};

// A monitor frame pairs with a raw frame of the same port, source and information field. In the
// lost-monitor case, pairing k2 also drops the older k1, so the late monitor frame for "one" finds
// nothing. An unpaired k3 left waiting does not stop k1 from pairing.
TEST(RawFramePairing, PairsByContentWhateverIsLostOrExtra) {
    const auto k1 = rawFrame("AB1CD-9", {"N0DIG-3*", "WIDE2-1"}, "one");
    const auto k2 = rawFrame("EF2GH", {"WIDE1-1", "WIDE2-1"}, "two");
    const auto k3 = rawFrame("AB1CD-9", {"WIDE2-1"}, "three");
    const std::vector<std::pair<const char*, std::vector<PairingStep>>> cases = {
        {"raw then monitor", {{k1, ""}, {heard("AB1CD-9", "one"), "N0DIG-3*,WIDE2-1"}}},
        {"raw frame lost",
         {{heard("AB1CD-9", "one"), "-"}, {k2, ""}, {heard("EF2GH", "two"), "WIDE1-1,WIDE2-1"}}},
        {"monitor frame lost: the older raw frame is dropped at the next pair",
         {{k1, ""},
          {k2, ""},
          {heard("EF2GH", "two"), "WIDE1-1,WIDE2-1"},
          {heard("AB1CD-9", "one"), "-"}}},
        {"an extra raw frame shifts nothing",
         {{k3, ""},
          {k1, ""},
          {heard("AB1CD-9", "one"), "N0DIG-3*,WIDE2-1"},
          {k2, ""},
          {heard("EF2GH", "two"), "WIDE1-1,WIDE2-1"}}},
        {"other port",
         {{rawFrame("AB1CD-9", {"N0DIG-3*"}, "one", 1), ""},
          {heard("AB1CD-9", "one"), "-"},
          {heard("AB1CD-9", "one", 1), "N0DIG-3*"}}},
        {"other information field", {{k1, ""}, {heard("AB1CD-9", "ONE"), "-"}}},
        {"a raw frame pairs once",
         {{k1, ""}, {heard("AB1CD-9", "one"), "N0DIG-3*,WIDE2-1"}, {heard("AB1CD-9", "one"), "-"}}},
    };
    // A fresh pairing for each case keeps waiting raw frames from leaking into the next case.
    for (const auto& [name, steps] : cases) {
        RawFramePairing pairing;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].frame.kind == 'K') {
                pairing.addRaw(steps[i].frame);
                continue;
            }
            // No match reads as "-". A matched raw frame with no digipeaters gives "", which the
            // test keeps apart from "-".
            const auto path = pairing.takeHeardPath(steps[i].frame);
            EXPECT_EQ(path.value_or("-"), steps[i].expected) << name << ", step " << i;
        }
    }
}

TEST(RawFramePairing, KeepsABoundedNumberOfUnpairedRawFrames) {
    RawFramePairing pairing;
    // A hundred raw frames from one source with distinct information fields all go to the waiting
    // list.
    for (int i = 0; i < 100; ++i) {
        pairing.addRaw(rawFrame("AB1CD-9", {}, std::to_string(i)));
    }
    // Only kMaxWaiting of them remain.
    EXPECT_EQ(pairing.waiting(), RawFramePairing::kMaxWaiting);
    // The newest, "99", is still there and pairs with an empty path.
    EXPECT_EQ(pairing.takeHeardPath(heard("AB1CD-9", "99")).value_or("-"), "");
    AgwFrame garbage{0, 'K', 0, "", "", "\0\x01\x02"s};
    pairing.addRaw(garbage);
    // The match takes every older waiting frame with it. The 'K' frame whose bytes do not parse is
    // never kept, so the count ends at zero.
    EXPECT_EQ(pairing.waiting(), 0u); // the match took the older ones; the garbage never came in
}

} // namespace
} // namespace velmora
