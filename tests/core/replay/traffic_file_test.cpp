// Traffic files: times, untimed lines, comments, and lines left out with their numbers.
#include "core/replay/traffic_file.h"
#include "core/replay/traffic_player.h"

#include <gtest/gtest.h>
#include <utility>

namespace velmora {
namespace {

TEST(TrafficFile, ReadsTimedAndUntimedPacketsAndNamesBadLines) {
    const TrafficFile file = readTrafficFile("# demo\r\n"
                                             "\n"
                                             "2 AB1CD-9>APRS,WIDE1-1:!5130.12N/00007.45W-Test\r\n"
                                             "no packet here\n"
                                             "EF2GH>APRS:>Net open tonight\n"
                                             "1.5 M1GEO-7>APRS:>earlier than before\n"
                                             "99999999999 M1GEO-7>APRS:>too late\n"
                                             "4.25\tM1GEO-7>UQ3QQ6-2,WIDE2-2:`v'Blp}>/");
    ASSERT_EQ(file.entries.size(), 3u);
    EXPECT_EQ(file.entries[0].seconds, 2.0);
    EXPECT_EQ(file.entries[0].tnc2, "AB1CD-9>APRS,WIDE1-1:!5130.12N/00007.45W-Test");
    // Line numbers count every line of the file from 1, comments and blanks included.
    EXPECT_EQ(file.entries[0].line, 3);
    EXPECT_EQ(file.entries[1].seconds, 3.0); // one second after the line before
    EXPECT_EQ(file.entries[1].line, 5);
    EXPECT_EQ(file.entries[2].seconds, 4.25);
    EXPECT_EQ(file.entries[2].tnc2, "M1GEO-7>UQ3QQ6-2,WIDE2-2:`v'Blp}>/");

    ASSERT_EQ(file.problems.size(), 3u);
    EXPECT_EQ(file.problems[0].line, 4);
    EXPECT_EQ(file.problems[0].reason, "not a TNC2 packet: no ':' after the header");
    EXPECT_EQ(file.problems[1].line, 6);
    EXPECT_EQ(file.problems[1].reason, "time earlier than the line before");
    // Only the line of this problem is checked, not its reason.
    EXPECT_EQ(file.problems[2].line, 7);
}

TEST(TrafficFile, ACallThatStartsWithADigitIsNoTime) {
    // "2E0ABC>..." starts with a digit but has no space after a number, so the whole line is the
    // packet.
    const TrafficFile file = readTrafficFile("2E0ABC>APRS:>hello\n3 2E0ABC>APRS:>again");
    ASSERT_EQ(file.entries.size(), 2u);
    EXPECT_EQ(file.entries[0].tnc2, "2E0ABC>APRS:>hello");
    // An untimed first line has no line before it and takes time 0.
    EXPECT_EQ(file.entries[0].seconds, 0.0);
    EXPECT_EQ(file.entries[1].seconds, 3.0);
    EXPECT_TRUE(file.problems.empty());
}

TEST(TrafficPlayer, KeepsTheFileTimesDividedBySpeedAndLoops) {
    const std::vector<TrafficEntry> entries = {{0, "A>B:1", 1}, {4, "A>B:2", 2}};
    // Speed 2 halves the file times: the entries at 0 s and 4 s fall due at 0 and 2.
    TrafficPlayer twice(entries, 2, true);
    std::vector<double> due;
    for (int i = 0; i < 5; ++i) {
        due.push_back(*twice.nextDue());
        twice.advance();
    }
    // Each pass after the first starts 0.5 s after the last packet of the pass before: 2.5 and
    // 4.5, then 5 for the third pass.
    EXPECT_EQ(due, (std::vector<double>{0, 2, 2.5, 4.5, 5}));
    EXPECT_EQ(twice.passes(), 2u);

    // At speed 0 every entry is due at 0; without looping, nextDue is empty after the last entry.
    TrafficPlayer once(entries, 0, false);
    EXPECT_EQ(*once.nextDue(), 0.0);
    once.advance();
    EXPECT_EQ(*once.nextDue(), 0.0);
    once.advance();
    EXPECT_FALSE(once.nextDue());
}

TEST(ReplayOptions, ReadsTheCommandLine) {
    const ReplayOptions options =
        parseReplayOptions({"--port", "8100", "--speed", "2.5", "--loop", "demo.txt"});
    EXPECT_EQ(options.action, ReplayOptions::Action::Run);
    EXPECT_EQ(options.port, 8100u);
    EXPECT_EQ(options.speed, 2.5);
    EXPECT_TRUE(options.loop);
    // No address is given, so the loopback default is used.
    EXPECT_EQ(options.address, "127.0.0.1");
    EXPECT_EQ(options.file, "demo.txt");
    // --fast sets speed 0, a value that --speed itself refuses below.
    EXPECT_EQ(parseReplayOptions({"--fast", "x"}).speed, 0.0);
    // Port 0 is refused, and so is a negative speed.
    EXPECT_EQ(parseReplayOptions({"--port", "0", "x"}).action, ReplayOptions::Action::Bad);
    EXPECT_EQ(parseReplayOptions({"--speed", "-1", "x"}).action, ReplayOptions::Action::Bad);
    EXPECT_EQ(parseReplayOptions({}).error, "no traffic file given");
}

TEST(ReplayOptions, NamesTheRangeOfSpeedsItTakes) {
    for (const char* speed :
         {"1e308", "1e400", "1000000.5", "0", "0.0000009", "-1", "nan", "inf", "abc", "2x", ""}) {
        const ReplayOptions options = parseReplayOptions({"--speed", speed, "x"});
        EXPECT_EQ(options.action, ReplayOptions::Action::Bad) << speed;
        EXPECT_EQ(options.error, "--speed takes a number from 0.000001 to 1000000") << speed;
    }
    for (const auto& [speed, value] :
         {std::pair{"1e6", 1e6}, {"0.000001", 1e-6}, {"1E-6", 1e-6}, {"2.5", 2.5}, {"3", 3.0}}) {
        EXPECT_EQ(parseReplayOptions({"--speed", speed, "x"}).speed, value) << speed;
    }
}

} // namespace
} // namespace velmora
