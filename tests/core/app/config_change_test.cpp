// The one-key writer: value preparation, line-based replacement, atomic rewrite on disk.
#include "core/app/config_file.h"
#include "support/temp_dir.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora {
namespace {

const std::string kMaps = "/usr/share/velmora/maps";

TEST(PrepareConfigValue, StoresCommasAsBarsAndUpperCasesOnRequest) {
    struct Case {
        std::string value;
        bool upCase;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"APRS,WIDE2-2", false, "APRS|WIDE2-2"},
        {"apras,wide2-2", true, "APRAS|WIDE2-2"},
        {"On the road, slowly", false, "On the road| slowly"},
        {"ab1cd-9", true, "AB1CD-9"},
        {"caf\xc3\xa9", true, "CAF\xc3\xa9"}, // bytes beyond ASCII are left alone
    };
    for (Case c : cases) {
        prepareConfigValue(c.value, c.upCase);
        EXPECT_EQ(c.value, c.expected);
    }
}

TEST(ReplaceConfigKey, WorksLineByLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string key;
        std::string value;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"replaces the key's line", "CALLSIGN=A\r\nUNPROTO=CQ\r\n", "UNPROTO=", "APRS|WIDE2-2",
         "CALLSIGN=A\r\nUNPROTO=APRS|WIDE2-2\r\n"},
        {"matches the key anywhere", " CALLSIGN=A\r\n", "CALLSIGN=", "B", "CALLSIGN=B\r\n"},
        {"replaces every line holding it", "MAPS_DIR=a\r\nX\r\nMAPS_DIR=b\r\n", "MAPS_DIR=", "c",
         "MAPS_DIR=c\r\nX\r\nMAPS_DIR=c\r\n"},
        {"appends a missing key", "CALLSIGN=A\r\n", "TX_ON_PORT=", "2",
         "CALLSIGN=A\r\nTX_ON_PORT=2\r\n"},
        {"keeps commas of other lines", "NOTE=a,b,c\r\nCALLSIGN=A\r\n", "CALLSIGN=", "B",
         "NOTE=a,b,c\r\nCALLSIGN=B\r\n"},
        {"keeps blank lines, ends lines with CR LF", "A\n\nCALLSIGN=A", "CALLSIGN=", "B",
         "A\r\n\r\nCALLSIGN=B\r\n"},
        {"is case-sensitive", "callsign=a\r\n", "CALLSIGN=", "B", "callsign=a\r\nCALLSIGN=B\r\n"},
        {"writes an empty file's only line", "", "CALLSIGN=", "B", "CALLSIGN=B\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replaceConfigKey(c.text, c.key, c.value), c.expected) << c.what;
    }
}

class ChangeConfigFile : public ::testing::Test {
protected:
    testing::TempDir dir;
    void SetUp() override { ASSERT_TRUE(writeDefaultConfig(dir.path(), kMaps).ok); }
    Result change(const std::string& key, std::string value, bool upCase) {
        return changeConfig(dir.path(), key, value, upCase, kMaps);
    }
};

TEST_F(ChangeConfigFile, RewritesInPlaceUnderTheSameName) {
    std::string value = "apras,wide2-2";
    ASSERT_TRUE(changeConfig(dir.path(), "UNPROTO=", value, true, kMaps).ok);
    EXPECT_EQ(value, "APRAS|WIDE2-2"); // prepared in place for the caller
    const std::string text = dir.read("VELMORA.INI");
    EXPECT_NE(text.find("\r\nUNPROTO=APRAS|WIDE2-2\r\nAGW_WINSOCK_IP="), std::string::npos);
    EXPECT_FALSE(dir.exists("velmora.tmp"));
    EXPECT_EQ(findConfigFile(dir.path()), dir.path() / "VELMORA.INI");

    Settings s;
    ASSERT_TRUE(readConfig(dir.path(), s).file.ok);
    EXPECT_EQ(s.unprotoAddress, "APRAS,WIDE2-2");
}

TEST_F(ChangeConfigFile, CommentRoundTripsWithItsComma) {
    ASSERT_TRUE(change("BEACON_COMMENT=", "On the road, slowly", false).ok);
    EXPECT_NE(dir.read("VELMORA.INI").find("BEACON_COMMENT=On the road| slowly\r\n"),
              std::string::npos);
    Settings s;
    readConfig(dir.path(), s);
    EXPECT_EQ(s.beaconComment, "On the road, slowly");
}

TEST(ChangeConfigMissingFile, StartsFromTheDefaults) {
    testing::TempDir dir;
    std::string value = "AB1CD";
    ASSERT_TRUE(changeConfig(dir.path(), "CALLSIGN=", value, true, kMaps).ok);
    std::string expected = defaultConfigText(kMaps);
    expected.replace(0, expected.find('\r'), "CALLSIGN=AB1CD");
    EXPECT_EQ(dir.read("VELMORA.INI"), expected);
}

TEST_F(ChangeConfigFile, NeverWritesThroughAStaleTemporaryLink) {
    testing::TempDir elsewhere;
    elsewhere.write("victim", "keep me");
    std::filesystem::create_symlink(elsewhere.path() / "victim", dir.path() / "velmora.tmp");
    ASSERT_TRUE(change("CALLSIGN=", "AB1CD", true).ok);
    EXPECT_EQ(elsewhere.read("victim"), "keep me");
    EXPECT_EQ(dir.read("VELMORA.INI").rfind("CALLSIGN=AB1CD\r\n", 0), 0u);
}

TEST_F(ChangeConfigFile, AFailedWriteKeepsTheOldFile) {
    const std::string before = dir.read("VELMORA.INI");
    std::filesystem::create_directories(dir.path() / "velmora.tmp" / "in-the-way");
    const Result result = change("CALLSIGN=", "AB1CD", true);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("velmora.tmp"), std::string::npos);
    EXPECT_EQ(dir.read("VELMORA.INI"), before);
}

// Runs `body` where the directory cannot be written: as an unprivileged user when the tests
// run as root (root writes anywhere), else after taking away the write permission.
int runWithoutWriteAccess(const std::filesystem::path& dir, const std::function<int()>& body) {
    if (geteuid() != 0) {
        chmod(dir.c_str(), 0555);
        const int code = body();
        chmod(dir.c_str(), 0755);
        return code;
    }
    chmod(dir.c_str(), 0755);
    const pid_t child = fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        if (setgid(nobody) != 0 || setuid(nobody) != 0) {
            _exit(99);
        }
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

TEST_F(ChangeConfigFile, AReadOnlyDirectoryKeepsTheOldFile) {
    const std::string before = dir.read("VELMORA.INI");
    const int code = runWithoutWriteAccess(dir.path(), [&] {
        const Result result = change("CALLSIGN=", "AB1CD", true);
        if (result.ok) {
            return 1;
        }
        // The old file was read; writing the new one beside it is what failed.
        return result.error.find("velmora.tmp") == std::string::npos ? 2 : 0;
    });
    EXPECT_EQ(code, 0) << "1: change reported success, 2: not the write that failed, 9x: setup";
    EXPECT_EQ(dir.read("VELMORA.INI"), before);
    EXPECT_FALSE(dir.exists("velmora.tmp"));
}

} // namespace
} // namespace velmora
