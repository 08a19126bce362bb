// The true heard path against a real Direwolf: its monitor texts carry no used-hop marks, its
// raw frames do, and the station table records what the raw frames say.
#include "core/station/reception_handler.h"
#include "direwolf_harness.h"
#include "frame_recorder.h"
#include "gui/link/engine_link.h"
#include "support/fakes.h"
#include "support/table_lines.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr int kWaitMs = 20000;

TEST(HeardPathWithDirewolf, RecordsThePathTheRawFramesTell) {
    e2e::DirewolfEngine engine;
    Settings settings;
    settings.ownCallsign = "NOCALL-9";
    settings.agwPort = std::to_string(engine.agwPort());
    testing::ScriptedPrompt prompt;
    testing::RecordingErrorLog errors;
    SystemClock clock;
    EngineLink link{settings, clock, prompt};
    auto stations = std::make_unique<StationTable>();
    auto messages = std::make_unique<MessageTable>();
    ReceptionHandler handler{
        *stations, *messages,
        ReceptionServices{settings, link, errors, clock, [](const std::string&) {}}};
    e2e::FrameRecorder frames{kWaitMs};
    QObject::connect(&link, &EngineLink::frameReceived, [&](const AgwFrame& frame) {
        frames.record(frame);
        handler.handleFrame(frame);
    });
    link.connectAgw();
    ASSERT_TRUE(frames.waitFor('R', 1)) << engine.log();
    QTest::qWait(500); // the raw-frame request is read after the version request

    engine.play({"AB1CD-9>APRS,WIDE1-1,WIDE2-1:!5130.12N/00007.45W-Direct",
                 "EF2GH>APRS,N0DIG-3*,WIDE2*:!5131.00N/00008.00W-Digipeated",
                 "M1GEO>APRS,N0DIG-3*,WIDE2-1:!5132.00N/00009.00W-One hop"});
    ASSERT_TRUE(frames.waitFor('U', 3)) << engine.log();
    QTest::qWait(200);
    EXPECT_EQ(frames.ofKind('K').size(), 3u);
    // What Direwolf's monitor text shows: no marks at all.
    EXPECT_NE(frames.ofKind('U')[1].data.find("Via N0DIG-3,WIDE2 "), std::string::npos)
        << frames.ofKind('U')[1].data;

    EXPECT_EQ(testing::stationLines(*stations),
              (std::vector<std::string>{
                  "AB1CD-9 |5130.12N|00007.45W||Heard Direct|Direct",
                  "EF2GH |5131.00N|00008.00W||N0DIG-3,WIDE2*|Digipeated",
                  "M1GEO |5132.00N|00009.00W||N0DIG-3*|One hop",
              }));
    EXPECT_TRUE(errors.records.empty());
}

} // namespace
} // namespace velmora
