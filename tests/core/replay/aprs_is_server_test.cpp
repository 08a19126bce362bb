// velmora-replay's APRS-IS server: logins, filters, packets between clients and comments.
#include "core/replay/aprs_is_server.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Two position reports, a status and a message to NOCALL-9; passed() records each packet a filter
// lets through by its source call, so a filter that matches IJ3KL can list it twice.
const std::string kLondon = "AB1CD>APRS,TCPIP*:!5130.00N/00007.00W-London";
const std::string kParis = "EF2GH-9>APRS,WIDE1-1:!4851.00N/00221.00E>Paris";
const std::string kStatus = "IJ3KL>APRS:>Net at eight";
const std::string kMessage = "IJ3KL>APRS::NOCALL-9 :Hello{12";

// What a client logged in with `filter` is sent of the four packets above.
std::vector<std::string> passed(const std::string& filter) {
    // A fresh server for each call, so no filter or client carries over between cases.
    AprsIsServer server;
    const AprsIsClientId id = server.connect(0);
    // Passcode -1, with the filter terms appended after the version.
    server.receive(id, "user N0AAA pass -1 vers test 1 filter " + filter + "\r\n");
    // Drops the banner and the logresp, so any later output can only be a packet.
    server.takeOutput(id);
    std::vector<std::string> lines;
    for (const std::string& packet : {kLondon, kParis, kStatus, kMessage}) {
        server.hear(packet);
        // Any output at all after hear() counts as the packet passing; its content is not
        // compared.
        if (!server.takeOutput(id).empty()) {
            lines.push_back(packet.substr(0, packet.find('>')));
        }
    }
    return lines;
}

TEST(AprsIsServer, FiltersAddUpAndMinusExcludes) {
    using Calls = std::vector<std::string>;
    // Terms separated by spaces add up, and a term with a leading minus removes what the others
    // let through. An unknown term such as x/nonsense is skipped while the rest still apply, and
    // an empty filter passes nothing.
    const struct {
        const char* filter;
        Calls passed;
    } cases[] = {
        {"", {}},
        {"r/51.5/0/100", {"AB1CD"}},
        {"r/50/1/400", {"AB1CD", "EF2GH-9"}},
        {"b/EF2GH*", {"EF2GH-9"}},
        {"p/AB/IJ", {"AB1CD", "IJ3KL", "IJ3KL"}},
        {"t/s", {"IJ3KL"}},
        {"t/m", {"IJ3KL"}},
        {"t/p -b/AB1CD", {"EF2GH-9"}},
        {"r/51.5/0/100 b/EF2GH-9", {"AB1CD", "EF2GH-9"}},
        {"f/AB1CD/100", {"AB1CD"}},
        {"f/AB1CD/400", {"AB1CD", "EF2GH-9"}},
        {"x/nonsense r/51.5/0/100", {"AB1CD"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(passed(c.filter), c.passed) << c.filter;
    }
}

TEST(AprsIsServer, LogrespTellsWhetherThePasscodeIsTheCallsigns) {
    AprsIsServer server;
    const AprsIsClientId good = server.connect(0);
    // Both clients log in as NOCALL-9 with passcodes one apart; only the first is expected to be
    // verified.
    const AprsIsClientId bad = server.connect(0);
    EXPECT_EQ(server.takeOutput(good), "# velmora-replay APRS-IS VELMORA\r\n");
    server.receive(good, "user NOCALL-9 pass 12960 vers Velmora 0.1.0\r\n");
    server.receive(bad, "user NOCALL-9 pass 12961 vers Velmora 0.1.0\r\n");
    EXPECT_EQ(server.takeOutput(good), "# logresp NOCALL-9 verified, server VELMORA\r\n");
    // The bad client's banner was never taken, so it still leads that client's output, ahead of
    // its logresp.
    EXPECT_EQ(
        server.takeOutput(bad),
        "# velmora-replay APRS-IS VELMORA\r\n# logresp NOCALL-9 unverified, server VELMORA\r\n");
}

TEST(AprsIsServer, VerifiedPacketsGoOnMarkedAndOwnPositionSetsTheRangeFilter) {
    AprsIsServer server;
    const AprsIsClientId sender = server.connect(0);
    const AprsIsClientId listener = server.connect(0);
    const AprsIsClientId stranger = server.connect(0);
    // m/50 needs the sender's own position, which only the packet it sends below provides.
    server.receive(sender, "user NOCALL-9 pass 12960 vers test 1 filter m/50\r\n");
    server.receive(listener, "user N0AAA pass 15763 vers test 1 filter b/NOCALL-9\r\n");
    server.receive(stranger, "user EF2GH pass -1 vers test 1 filter b/*\r\n");
    for (const AprsIsClientId id : {sender, listener, stranger}) {
        server.takeOutput(id);
    }

    // EF2GH logged in with passcode -1; the outputs checked below hold only the sender's packet,
    // so this one goes to nobody.
    server.receive(stranger, "EF2GH>APRS,TCPIP*:>dropped\r\n");
    server.receive(sender, "NOCALL-9>APZVLM,TCPIP*:!5130.00N/00007.00W-Home\r\n");
    // The path gains qAC and the server name before the colon; the rest of the packet is
    // unchanged.
    EXPECT_EQ(server.takeOutput(listener),
              "NOCALL-9>APZVLM,TCPIP*,qAC,VELMORA:!5130.00N/00007.00W-Home\r\n");
    EXPECT_EQ(server.takeOutput(sender), "") << "never back to its sender";
    EXPECT_EQ(server.takeOutput(stranger),
              "NOCALL-9>APZVLM,TCPIP*,qAC,VELMORA:!5130.00N/00007.00W-Home\r\n");

    server.hear(kLondon);
    server.hear(kParis);
    server.hear(kMessage);
    // With the sender now at 5130.00N/00007.00W, London at the same spot passes m/50 and Paris
    // does not; the message addressed to NOCALL-9 comes through as well.
    EXPECT_EQ(server.takeOutput(sender), kLondon + "\r\n" + kMessage + "\r\n");
}

TEST(AprsIsServer, CommentEveryTwentySecondsToEachClient) {
    AprsIsServer server;
    const AprsIsClientId first = server.connect(0);
    // The two clients connect at seconds 0 and 5, so with twenty seconds apiece their comments
    // fall due at 20 and 25. The results of tick, 1 at 19 and 5 at 20, match the wait until the
    // next one.
    const AprsIsClientId second = server.connect(5);
    server.takeOutput(first);
    server.takeOutput(second);
    EXPECT_EQ(server.tick(19), 1);
    EXPECT_EQ(server.takeOutput(first), "");
    EXPECT_EQ(server.tick(20), 5);
    EXPECT_EQ(server.takeOutput(first), "# velmora-replay VELMORA\r\n");
    // The second client's twenty seconds run from 5, so it gets nothing at 20.
    EXPECT_EQ(server.takeOutput(second), "");
}

} // namespace
} // namespace velmora
