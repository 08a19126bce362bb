// The station's own position beacon on the air: with MY_LAT and MY_LON set, Action > Beacon Now
// sends it with its own PHG and comment (not the route playback's), and decode_aprs, reading it
// as heard back from the transmitted audio, places it at the set position to the hundredth of a
// minute.
#include "direwolf_harness.h"
#include "frame_recorder.h"
#include "gui/app/main_window.h"
#include "gui/app/station_session.h"
#include "gui/link/engine_link.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr int kBeaconWaitMs = 20000;

TEST(PositionBeaconWithDirewolf, BeaconNowIsPlacedAtTheSetPosition) {
    e2e::DirewolfEngine engine;
    testing::TempDir home;
    home.write("VELMORA.INI",
               "CALLSIGN=NOCALL-9\r\nAGW_WINSOCK_PORT=" + std::to_string(engine.agwPort()) +
                   "\r\nUNPROTO=APZVLM|WIDE1-1\r\nBEACON_COMMENT=Tracking Without a GPS\r\n"
                   "MY_COMMENT=Fixed station\r\nMY_PHG=2360\r\n"
                   "MY_LAT=-33.86785\r\nMY_LON=151.20732\r\nMY_SYMBOL=/-\r\n");
    testing::ScriptedPrompt prompt;
    SystemClock clock;
    MDIForm1 window(home.path(), home.path(), prompt, clock);
    window.session().setEndProgram([](int) {});
    window.MDIForm_Load();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.session().link().linkStatus().state == LinkState::Connected; },
        kBeaconWaitMs))
        << engine.log();

    window.findChild<QAction*>(QStringLiteral("menuBeaconNow"))->trigger();

    const std::vector<std::string> onAir =
        e2e::waitForSome([&] { return engine.transmitted(); }, kBeaconWaitMs);
    ASSERT_EQ(onAir.size(), 1U) << engine.log();
    EXPECT_EQ(onAir[0], "NOCALL-9>APZVLM,WIDE1-1:=3352.07S/15112.43E-PHG2360Fixed station");
    const std::string explained = engine.decodeAprs(onAir[0]);
    std::printf("decode_aprs: %s", explained.c_str());
    const std::regex position(R"(S (\d+) ([\d.]+), E (\d+) ([\d.]+))");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(explained, match, position)) << explained;
    EXPECT_EQ(std::stoi(match[1].str()), 33) << explained;
    EXPECT_NEAR(std::stod(match[2].str()), 0.86785 * 60, 0.01) << explained;
    EXPECT_EQ(std::stoi(match[3].str()), 151) << explained;
    EXPECT_NEAR(std::stod(match[4].str()), 0.20732 * 60, 0.01) << explained;
    EXPECT_TRUE(prompt.messages.empty());
}

} // namespace
} // namespace velmora
