// The command line and where the program's files live.
#include "core/app/application_dir.h"
#include "core/app/command_line.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, Options) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::optional<std::string> home;
    };
    const std::vector<Case> cases{
        {{}, Action::Run, std::nullopt},
        {{"--home", "/tmp/v"}, Action::Run, "/tmp/v"},
        {{"--home=/tmp/v"}, Action::Run, "/tmp/v"},
        {{"--home", "/a", "--home", "/b"}, Action::Run, "/b"},
        {{"--help"}, Action::Help, std::nullopt},
        {{"-h"}, Action::Help, std::nullopt},
        {{"--home", "/a", "--version"}, Action::Version, "/a"},
        {{"-v"}, Action::Version, std::nullopt},
        {{"--version", "--bogus"}, Action::Version, std::nullopt},
        {{"--home"}, Action::Bad, std::nullopt},
        {{"--home="}, Action::Bad, std::nullopt},
        {{"--bogus"}, Action::Bad, std::nullopt},
        {{"file.ini"}, Action::Bad, std::nullopt},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        const std::string shown = ::testing::PrintToString(c.args);
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.action == Action::Bad, !line.error.empty()) << shown;
        if (c.action != Action::Bad) {
            EXPECT_EQ(line.home, c.home) << shown;
        }
    }
}

TEST(CommandLine, UsageNamesEveryOption) {
    const std::string usage = usageText("velmora");
    for (const char* option : {"--home DIR", "--version", "--help", "VELMORA_HOME"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

TEST(ApplicationDir, OptionThenVariableThenHome) {
    struct Case {
        std::optional<std::string> option;
        const char* velmoraHome;
        const char* home;
        std::optional<std::filesystem::path> expected;
    };
    const std::vector<Case> cases{
        {"/opt/v/", "/env/v", "/home/u", "/opt/v/"},
        {std::nullopt, "/env/v", "/home/u", "/env/v"},
        {std::nullopt, "", "/home/u", "/home/u/.local/share/velmora"},
        {std::nullopt, nullptr, "/home/u/", "/home/u/.local/share/velmora"},
        {std::nullopt, nullptr, nullptr, std::nullopt},
        {std::nullopt, nullptr, "", std::nullopt},
        {"/a/./b/../c", nullptr, nullptr, "/a/c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveApplicationDir(c.option, c.velmoraHome, c.home), c.expected);
    }
}

TEST(ApplicationDir, RelativeDirectoriesBecomeAbsolute) {
    const auto dir = resolveApplicationDir("try", nullptr, nullptr);
    ASSERT_TRUE(dir);
    EXPECT_EQ(*dir, std::filesystem::current_path() / "try");
}

TEST(ApplicationDir, HolderTextHasNoTrailingSeparator) {
    EXPECT_EQ(applicationDirText("/opt/v/"), "/opt/v");
    EXPECT_EQ(applicationDirText("/opt/v"), "/opt/v");
    EXPECT_EQ(applicationDirText("/"), "/");
}

} // namespace
} // namespace velmora
