// The program itself, offscreen, on velmora-replay playing as fast as it reads: a stop signal in
// the middle of the flood ends it as File > Exit does, with code 0, its files whole. Under the
// sanitizer build the leak check runs at that end and would fail the exit code.
#include "core/app/config_file.h"
#include "support/temp_dir.h"
#include "written_history.h"

#include <QProcess>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <string>

namespace velmora {
namespace {

constexpr int kStopWaitMs = 30000;

class StopSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(StopSignalTest, EndsTheProgramCleanlyDuringAFloodOfFrames) {
    QProcess replay;
    replay.setProcessChannelMode(QProcess::MergedChannels);
    replay.start(QStringLiteral(VELMORA_REPLAY_PROGRAM),
                 {QStringLiteral("--fast"), QStringLiteral("--loop"), QStringLiteral("--port"),
                  QStringLiteral("8000"), QStringLiteral(VELMORA_DEMO_TRAFFIC)});
    std::string replayLog;
    const auto replaySaid = [&](const char* text) {
        return QTest::qWaitFor(
            [&] {
                replayLog += replay.readAll().toStdString();
                return replayLog.find(text) != std::string::npos;
            },
            kStopWaitMs);
    };
    ASSERT_TRUE(replaySaid("listening on")) << replayLog;

    // The default file, whose engine is the replay's port.
    testing::TempDir home;
    home.write("VELMORA.INI", defaultConfigText(VELMORA_SOURCE_MAPS_DIR));
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(VELMORA_PROGRAM),
                  {QStringLiteral("--home"), QString::fromStdString(home.path().string())});
    ASSERT_TRUE(replaySaid("client 1 connected")) << replayLog;
    // Frames pour in meanwhile: the signal comes once the program has written some.
    testing::TempDir copies;
    ASSERT_GT(
        e2e::waitForTrafficWrites(home.path() / "velmora.db", copies.path(), 1, kStopWaitMs).frames,
        0)
        << program.readAll().toStdString();
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAll().toStdString();

    ::kill(static_cast<pid_t>(program.processId()), GetParam());
    ASSERT_TRUE(program.waitForFinished(kStopWaitMs));
    const std::string output = program.readAll().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(program.exitCode(), 0) << output;
    EXPECT_EQ(home.read("VELMORA.INI"), defaultConfigText(VELMORA_SOURCE_MAPS_DIR));
    EXPECT_FALSE(home.exists("velmora.tmp"));
    EXPECT_TRUE(replaySaid("client 1 disconnected")) << replayLog;

    replay.terminate();
    replay.waitForFinished(kStopWaitMs);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

} // namespace
} // namespace velmora
