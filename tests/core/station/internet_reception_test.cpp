// Packets from APRS-IS in the reception path: stations heard through the internet, a path heard
// on air kept, messages answered where they were heard, and the traffic line.
#include "core/link/aprs_is_monitor.h"
#include "core/station/reception_handler.h"
#include "core/station/traffic_log.h"
#include "support/fakes.h"
#include "support/monitor_texts.h"

#include <gtest/gtest.h>
#include <memory>

namespace velmora {
namespace {

// This fixture wires a reception handler to recording senders, an error log and a fake clock. The
// settings and both senders are declared before `handler`, which is built from references to them,
// so they are initialised first.
struct InternetStation {
    Settings settings;
    testing::RecordingSender radio;
    testing::RecordingSender internet;
    testing::RecordingErrorLog errors;
    testing::FakeClock clock;
    std::unique_ptr<StationTable> stations = std::make_unique<StationTable>();
    std::unique_ptr<MessageTable> messages = std::make_unique<MessageTable>();
    ReceptionHandler handler{*stations, *messages,
                             ReceptionServices{settings, radio, errors, clock, [](auto&) {}}};

    InternetStation() {
        settings.ownCallsign = "NOCALL-9";
        // With an internet sender set, acks for messages heard through the internet have somewhere
        // to go.
        handler.setInternetSender(&internet);
    }
    void fromInternet(const std::string& line) {
        const auto frame = internetMonitorFrame(line, "14:03:22");
        // The ASSERT returns only from this helper. A failed frame stops the helper, not the
        // calling test.
        ASSERT_TRUE(frame) << line;
        handler.handleFrame(*frame, HeardThrough::Internet);
    }
    std::string path(const std::string& callsign) const {
        const StationSlot slot = stations->findStation(callsign);
        return slot.found ? (*stations)[slot.index].path : "(not heard)";
    }
};

const std::string kInternetPosition = "!5130.12N/00007.45W-Test";

TEST(InternetReception, StationIsHeardThroughTheInternetUnlessHeardOnAir) {
    InternetStation s;
    s.fromInternet("AB1CD-9>APRS,WIDE1-1,qAR,IG1:" + kInternetPosition);
    s.fromInternet("EF2GH>APRS,TCPIP*,qAC,T2TEST:" + kInternetPosition);
    // Any station heard only through the internet is recorded with the path "TCPIP*", even when
    // its internet line carried a radio path such as WIDE1-1.
    EXPECT_EQ(s.path("AB1CD-9"), "TCPIP*");
    EXPECT_EQ(s.path("EF2GH"), "TCPIP*");
    EXPECT_EQ((*s.stations)[0].Lat, "5130.12N");

    s.handler.handleFrame(testing::monitorFrame("AB1CD-9", "WIDE1-1*", kInternetPosition));
    s.fromInternet("AB1CD-9>APRS,WIDE1-1,qAR,IG1:" + kInternetPosition);
    // A path heard on air is not overwritten by a later internet line. A station heard on air with
    // no path is recorded as "Heard Direct".
    EXPECT_EQ(s.path("AB1CD-9"), "WIDE1-1*") << "on air is kept";

    s.handler.handleFrame(testing::monitorFrame("IJ3KL", "", kInternetPosition));
    s.fromInternet("IJ3KL>APRS,TCPIP*,qAC,T2TEST:" + kInternetPosition);
    EXPECT_EQ(s.path("IJ3KL"), "Heard Direct");
}

TEST(InternetReception, MessageHeardThroughTheInternetIsAckedThereAlone) {
    InternetStation s;
    s.fromInternet("AB1CD-9>APRS,TCPIP*,qAC,T2TEST::NOCALL-9 :Hello{12");
    // The ack goes back through the internet alone, to the sender's callsign padded to nine
    // characters, carrying the message number 12.
    EXPECT_EQ(s.internet.sent, std::vector<std::string>{":AB1CD-9  :ack12"});
    EXPECT_TRUE(s.radio.sent.empty());
    ASSERT_EQ(s.messages->messageCount(), 1U);
    EXPECT_EQ((*s.messages)[0].message, "Hello");

    s.handler.handleFrame(testing::monitorFrame("AB1CD-9", "", ":NOCALL-9 :Again{13"));
    // The same station heard on air is acked by radio, and the internet sender gets nothing more.
    EXPECT_EQ(s.radio.sent, std::vector<std::string>{":AB1CD-9  :ack13"});
    EXPECT_EQ(s.internet.sent.size(), 1U);
}

TEST(InternetReception, AckRefusedByTheInternetIsNoFailure) {
    InternetStation s;
    s.internet.accept = false; // not verified, or sending turned off
    s.fromInternet("AB1CD-9>APRS,TCPIP*,qAC,T2TEST::NOCALL-9 :Hello{12");
    EXPECT_TRUE(s.internet.sent.empty());
    EXPECT_TRUE(s.radio.sent.empty());
    // When the internet sender refuses the ack, nothing is logged and there is no fallback to the
    // radio.
    EXPECT_TRUE(s.errors.records.empty());
}

TEST(InternetReception, TrafficLineSaysIsWithTheWholePath) {
    const auto frame =
        internetMonitorFrame("AB1CD-9>APRS,WIDE1-1,qAR,IG1:" + kInternetPosition, "");
    ASSERT_TRUE(frame);
    // The line shows the time, "IS", the whole header with its path, the decoded position, and
    // then the raw information after the bar.
    EXPECT_EQ(trafficLine(*frame, {2026, 12, 13, 14, 3, 22}, HeardThrough::Internet),
              "14:03:22 IS AB1CD-9>APRS,WIDE1-1,qAR,IG1 position 5130.12N 00007.45W | " +
                  kInternetPosition);
}

} // namespace
} // namespace velmora
