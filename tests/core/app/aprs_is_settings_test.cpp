// The internet source's settings: their keys read and written, what Setup refuses, and a file
// holding a passcode kept from other users.
#include "core/app/aprs_is_settings.h"
#include "core/app/config_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace velmora {
namespace {

TEST(AprsIsSettings, MissingKeysGiveTheDefaultsAndValuesAreRead) {
    Settings settings;
    // Only CALLSIGN is given, so each APRS-IS field keeps its default: off, the rotate server, an
    // empty passcode and filter, and sending on.
    readConfigText("CALLSIGN=AB1CD\r\n", settings);
    EXPECT_FALSE(settings.aprsIsOn);
    EXPECT_EQ(settings.aprsIsServer, "rotate.aprs2.net:14580");
    EXPECT_EQ(settings.aprsIsPasscode, "");
    EXPECT_EQ(settings.aprsIsFilter, "");
    EXPECT_TRUE(settings.aprsIsSend);

    // The capital OFF is read as off, so these words match without regard to case.
    readConfigText("APRS_IS=on\r\nAPRS_IS_SERVER=127.0.0.1:14580\r\nAPRS_IS_PASSCODE=18403\r\n"
                   "APRS_IS_FILTER=r/51.5/-0.1/50 b/EF2GH*\r\nAPRS_IS_SEND=OFF\r\n",
                   settings);
    EXPECT_TRUE(settings.aprsIsOn);
    EXPECT_EQ(settings.aprsIsServer, "127.0.0.1:14580");
    EXPECT_EQ(settings.aprsIsPasscode, "18403");
    EXPECT_EQ(settings.aprsIsFilter, "r/51.5/-0.1/50 b/EF2GH*");
    EXPECT_FALSE(settings.aprsIsSend);

    // A word other than on or off leaves the default: yes reads as off, and maybe leaves sending
    // on.
    readConfigText("APRS_IS=yes\r\nAPRS_IS_SEND=maybe\r\n", settings);
    EXPECT_FALSE(settings.aprsIsOn);
    EXPECT_TRUE(settings.aprsIsSend);
}

TEST(AprsIsSettings, SetupRefusesAServerWithoutPortAndAPasscodeThatIsNoNumber) {
    // refused is whether aprsIsRefusal gives a reason. The server needs a host and a port from 1
    // to 65535. The passcode may be empty, -1 or digits with blanks around them, but not -2 or
    // letters.
    const struct {
        const char* server;
        const char* passcode;
        bool refused;
    } cases[] = {
        {"rotate.aprs2.net:14580", "", false},
        {"127.0.0.1:14580", "-1", false},
        {"127.0.0.1:14580", " 18403 ", false},
        {"rotate.aprs2.net", "", true},
        {":14580", "", true},
        {"host:0", "", true},
        {"host:65536", "", true},
        {"host:14580", "12ab", true},
        {"host:14580", "-2", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(aprsIsRefusal(c.server, c.passcode).has_value(), c.refused)
            << c.server << " " << c.passcode;
    }
    // The server text is trimmed before it is split at the colon.
    const auto address = parseAprsIsServer(" rotate.aprs2.net:14580 ");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->host, "rotate.aprs2.net");
    EXPECT_EQ(address->port, 14580);
}

// Keeps only the permission bits, so 0644 and 0600 compare directly. A failed stat is reported and
// leaves 0.
unsigned permissions(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 0777;
}

// The file starts readable by others. A receive-only change with passcode -1 leaves that mode
// alone, while a real passcode narrows it to owner read and write.
TEST(AprsIsSettings, FileHoldingAPasscodeIsTheOwnersAlone) {
    testing::TempDir home;
    ASSERT_TRUE(writeDefaultConfig(home.path(), "/maps").ok);
    const auto file = home.path() / kDefaultConfigFileName;
    ::chmod(file.c_str(), 0644);

    std::vector<ConfigChange> receiveOnly{{kAprsIsKey, "ON"}, {kAprsIsPasscodeKey, "-1"}};
    ASSERT_TRUE(changeConfigKeys(home.path(), receiveOnly, "/maps").ok);
    EXPECT_EQ(permissions(file), 0644U);

    std::vector<ConfigChange> passcode{{kAprsIsPasscodeKey, "18403"}};
    ASSERT_TRUE(changeConfigKeys(home.path(), passcode, "/maps").ok);
    EXPECT_EQ(permissions(file), 0600U);
    EXPECT_NE(home.read(kDefaultConfigFileName).find("APRS_IS_PASSCODE=18403\r\n"),
              std::string::npos);
}

} // namespace
} // namespace velmora
