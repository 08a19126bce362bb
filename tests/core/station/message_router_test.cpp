// The station's messages sent the way their addressee was heard.
#include "core/station/message_router.h"
#include "core/station/reception_handler.h"
#include "support/fakes.h"
#include "support/monitor_texts.h"

#include <gtest/gtest.h>
#include <memory>

namespace velmora {
namespace {

// Declaration order matters here: the two tables are built before the handler and router, which
// take references to them. The handler and the router share one station table, so the paths the
// handler records are the ones the router consults.
struct RouterRig {
    Settings settings;
    testing::RecordingSender radio;
    testing::RecordingSender internet;
    testing::RecordingErrorLog errors;
    testing::FakeClock clock;
    std::unique_ptr<StationTable> stations = std::make_unique<StationTable>();
    std::unique_ptr<MessageTable> messages = std::make_unique<MessageTable>();
    ReceptionHandler handler{*stations, *messages,
                             ReceptionServices{settings, radio, errors, clock, [](auto&) {}}};
    MessageRouter router{*stations, radio, internet};

    // Before each case the rig hears three stations: ONAIR through a used digipeater, DIRECT with
    // no path and NET through TCPIP*. That gives the router one addressee of each kind.
    RouterRig() {
        settings.ownCallsign = "NOCALL-9";
        hear(testing::monitorFrame("ONAIR", "WIDE1-1*", ">here"));
        hear(testing::monitorFrame("DIRECT", "", ">here"));
        hear(testing::monitorFrame("NET", "TCPIP*", ">here"));
    }
    // Clearing radio.sent after each heard frame means the recorder later holds only what the
    // router itself sends.
    void hear(const AgwFrame& frame) {
        handler.handleFrame(frame);
        radio.sent.clear();
    }
};

// The addressee field is padded to nine characters. An addressee heard over radio or direct goes
// by radio only, NET goes by internet only, and STRANGER is absent from the table, so it goes both
// ways. An ack line is routed the same way as a message.
TEST(MessageRouter, GoesTheWayTheAddresseeWasHeardOrBothWaysForAStranger) {
    const struct {
        const char* message;
        bool radio;
        bool internet;
    } cases[] = {
        {":ONAIR    :hi{1", true, false}, {":DIRECT   :hi{2", true, false},
        {":NET      :hi{3", false, true}, {":STRANGER :hi{4", true, true},
        {":NET      :ack7", false, true},
    };
    for (const auto& c : cases) {
        // A new rig for each case keeps earlier sends out of the recorders' counts.
        RouterRig rig;
        EXPECT_TRUE(rig.router.SendAGW(c.message));
        EXPECT_EQ(rig.radio.sent.size(), c.radio ? 1U : 0U) << c.message;
        EXPECT_EQ(rig.internet.sent.size(), c.internet ? 1U : 0U) << c.message;
    }
}

TEST(MessageRouter, TheOtherWayOnlyWhenTheAddresseesWayRefuses) {
    RouterRig rig;
    rig.internet.accept = false; // not verified
    // NET's own way (internet) refuses, so the message falls back to radio and the send still
    // reports success.
    EXPECT_TRUE(rig.router.SendAGW(":NET      :hi{1"));
    EXPECT_EQ(rig.radio.sent.size(), 1U);
    // Internet still refuses here, so once radio refuses too, no way remains and SendAGW returns
    // false.
    rig.radio.accept = false;
    EXPECT_FALSE(rig.router.SendAGW(":ONAIR    :hi{2"));
}

} // namespace
} // namespace velmora
