// The true heard path against a real Direwolf: its monitor texts carry no used-hop marks, its
// raw frames do, and the station table records what the raw frames say.
#include "direwolf_harness.h"
#include "monitoring_probe.h"
#include "station_under_test.h"

#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(HeardPathWithDirewolf, RecordsThePathTheRawFramesTell) {
    e2e::DirewolfEngine engine;
    e2e::StationUnderTest station("NOCALL-9", engine.agwPort());
    station.link.connectAgw();
    ASSERT_TRUE(station.frames.waitFor('R', 1)) << engine.log();
    ASSERT_TRUE(e2e::playProbeUntilHeard(engine, station.frames, station.kWaitMs)) << engine.log();

    engine.play({"AB1CD-9>APRS,WIDE1-1,WIDE2-1:!5130.12N/00007.45W-Direct",
                 "EF2GH>APRS,N0DIG-3*,WIDE2*:!5131.00N/00008.00W-Digipeated",
                 "M1GEO>APRS,N0DIG-3*,WIDE2-1:!5132.00N/00009.00W-One hop"});
    ASSERT_TRUE(station.frames.waitFor('U', 3)) << engine.log();
    // Each raw frame arrives before its monitor text.
    EXPECT_EQ(station.frames.ofKind('K').size(), 3u);
    // What Direwolf's monitor text shows: no marks at all.
    EXPECT_NE(station.frames.ofKind('U')[1].data.find("Via N0DIG-3,WIDE2 "), std::string::npos)
        << station.frames.ofKind('U')[1].data;

    EXPECT_EQ(testing::stationLines(*station.stations),
              (std::vector<std::string>{
                  "AB1CD-9 |5130.12N|00007.45W||Heard Direct|Direct",
                  "EF2GH |5131.00N|00008.00W||N0DIG-3,WIDE2*|Digipeated",
                  "M1GEO |5132.00N|00009.00W||N0DIG-3*|One hop",
              }));
    EXPECT_TRUE(station.errors.records.empty());
}

} // namespace
} // namespace velmora
