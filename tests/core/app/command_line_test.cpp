// The command line and where the program's files live.
#include "core/app/application_dir.h"
#include "core/app/command_line.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Action = CommandLine::Action;

// home is set only by --home, and the last one given wins. --help or --version decides the action
// even after --home or before an unknown option. A missing or empty value, an unknown option or a
// bare word makes the line Bad.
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
        // Error text is present exactly when the action is Bad, and home is not checked for Bad
        // lines.
        EXPECT_EQ(line.action == Action::Bad, !line.error.empty()) << shown;
        if (c.action != Action::Bad) {
            EXPECT_EQ(line.home, c.home) << shown;
        }
    }
}

// --monitors only sets openMonitors; the action stays Run and --home is still read.
TEST(CommandLine, MonitorsOpensTheRememberedMonitorWindows) {
    EXPECT_FALSE(parseCommandLine({"--home", "/tmp/v"}).openMonitors);
    const CommandLine line = parseCommandLine({"--monitors", "--home", "/tmp/v"});
    EXPECT_EQ(line.action, CommandLine::Action::Run);
    EXPECT_TRUE(line.openMonitors);
    EXPECT_EQ(line.home, "/tmp/v");
}

TEST(CommandLine, UsageNamesEveryOption) {
    const std::string usage = usageText("velmora");
    for (const char* option : {"--home DIR", "--monitors", "--version", "--help", "VELMORA_HOME"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

// The option comes first, then VELMORA_HOME if it is set and not empty, then .local/share/velmora
// under HOME. There is no directory when HOME is unset or empty. The option's path is normalized,
// yet its trailing slash is kept.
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
    // A relative option is taken from the current directory.
    const auto dir = resolveApplicationDir("try", nullptr, nullptr);
    ASSERT_TRUE(dir);
    EXPECT_EQ(*dir, std::filesystem::current_path() / "try");
}

TEST(ApplicationDir, HolderTextHasNoTrailingSeparator) {
    EXPECT_EQ(applicationDirText("/opt/v/"), "/opt/v");
    EXPECT_EQ(applicationDirText("/opt/v"), "/opt/v");
    // The root keeps its only separator.
    EXPECT_EQ(applicationDirText("/"), "/");
}

// An existing directory is used whatever its case, and its files are kept; with none, WayPoints is
// made. A plain file named WayPoints leaves no directory and an error, yet wayPointDir still names
// the path with a trailing slash.
TEST(WayPointDir, FoundInAnyCaseOrCreatedOrNoted) {
    struct Case {
        const char* existing; // a directory already there, or nullptr
        bool fileInTheWay;
        const char* dirName; // the directory the holder names
        bool noted;
    };
    const Case cases[] = {
        {nullptr, false, "WayPoints", false},
        {"WayPoints", false, "WayPoints", false},
        {"waypoints", false, "waypoints", false},
        {nullptr, true, "WayPoints", true},
    };
    for (const Case& c : cases) {
        const testing::TempDir home;
        if (c.existing != nullptr) {
            std::filesystem::create_directory(home.path() / c.existing);
            home.write(std::string(c.existing) + "/trip.WAY", "route");
        }
        if (c.fileInTheWay) {
            home.write("WayPoints", "a file");
        }
        const WayPointDirResult result = ensureWayPointDir(home.path());
        EXPECT_EQ(result.wayPointDir, (home.path() / c.dirName).string() + "/") << c.dirName;
        EXPECT_EQ(result.ok, !c.noted);
        EXPECT_EQ(result.error.starts_with("Cannot create the route directory "), c.noted);
        EXPECT_EQ(std::filesystem::is_directory(home.path() / c.dirName), !c.noted);
        if (c.existing != nullptr) {
            EXPECT_EQ(home.read(std::string(c.existing) + "/trip.WAY"), "route");
        }
    }
}

} // namespace
} // namespace velmora
