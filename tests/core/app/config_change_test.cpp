// The writers: value preparation, line-based replacement, the default file and Station Setup's
// keys written whole or not at all, through a symbolic link to its target; a home that cannot be
// written.
#include "core/app/application_dir.h"
#include "core/app/config_file.h"
#include "support/temp_dir.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <random>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora {
namespace {

// The maps directory passed to every writer. The default text is built from it.
const std::string kMaps = "/usr/share/velmora/maps";

// Commas are stored as bars, and the round trips below show the reader turning them back into
// commas. Upper-casing touches ASCII letters only.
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
    // Each case is a copy because prepareConfigValue changes its argument.
    for (Case c : cases) {
        prepareConfigValue(c.value, c.upCase);
        EXPECT_EQ(c.value, c.expected);
    }
}

// The key includes its '=' and may sit anywhere in a line; each such line becomes key and value
// whole. A missing key is appended, and every output line ends in CR LF. Matching is
// case-sensitive, so a lower-case line stays and a new one is added.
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
    // Each test starts from the default file in a fresh directory.
    void SetUp() override { ASSERT_TRUE(writeDefaultConfig(dir.path(), kMaps).ok); }
    // value is a copy, so only the file sees it prepared, unlike a direct changeConfig call.
    Result change(const std::string& key, std::string value, bool upCase) {
        return changeConfig(dir.path(), key, value, upCase, kMaps);
    }
};

TEST_F(ChangeConfigFile, RewritesInPlaceUnderTheSameName) {
    std::string value = "apras,wide2-2";
    ASSERT_TRUE(changeConfig(dir.path(), "UNPROTO=", value, true, kMaps).ok);
    EXPECT_EQ(value, "APRAS|WIDE2-2"); // prepared in place for the caller
    const std::string text = dir.read("VELMORA.INI");
    // UNPROTO sits right before AGW_WINSOCK_IP in the default text, so the line was replaced where
    // it stood.
    EXPECT_NE(text.find("\r\nUNPROTO=APRAS|WIDE2-2\r\nAGW_WINSOCK_IP="), std::string::npos);
    EXPECT_FALSE(dir.exists("velmora.tmp"));
    // The upper-case name is kept and the temporary is gone after the rename.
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
    ASSERT_TRUE(readConfig(dir.path(), s).file.ok);
    EXPECT_EQ(s.beaconComment, "On the road, slowly");
}

TEST_F(ChangeConfigFile, PositionBeaconSettingsRoundTrip) {
    std::vector<ConfigChange> changes{{kMyLatKey, "-33.8568"},
                                      {kMyLonKey, "151.2153"},
                                      {kMySymbolKey, "/>"},
                                      {kPositionBeaconMinutesKey, "30"}};
    ASSERT_TRUE(changeConfigKeys(dir.path(), changes, kMaps).ok);
    // The four keys are written in the order given and read back, the minutes as a number.
    EXPECT_NE(dir.read("VELMORA.INI")
                  .find("\r\nMY_LAT=-33.8568\r\nMY_LON=151.2153\r\n"
                        "MY_SYMBOL=/>\r\nPOSITION_BEACON_MINUTES=30\r\n"),
              std::string::npos);
    Settings s;
    ASSERT_TRUE(readConfig(dir.path(), s).file.ok);
    EXPECT_EQ(s.myLat, "-33.8568");
    EXPECT_EQ(s.myLon, "151.2153");
    EXPECT_EQ(s.mySymbol, "/>");
    EXPECT_EQ(s.positionBeaconMinutes, 30);
}

TEST(ChangeConfigMissingFile, StartsFromTheDefaults) {
    testing::TempDir dir;
    std::string value = "AB1CD";
    ASSERT_TRUE(changeConfig(dir.path(), "CALLSIGN=", value, true, kMaps).ok);
    // Without a file the default text is written, its first line up to the first CR replaced by
    // the changed key.
    std::string expected = defaultConfigText(kMaps);
    expected.replace(0, expected.find('\r'), "CALLSIGN=AB1CD");
    EXPECT_EQ(dir.read("VELMORA.INI"), expected);
}

// A link named like the temporary file and pointing elsewhere is not followed: its target keeps
// its text, and the change still lands.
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
    // A directory in the temporary file's place makes the write fail; the error names velmora.tmp
    // and the old text stays.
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
    // As root the directory is made 0755, so only ownership keeps nobody out. setgid comes before
    // setuid because after setuid the group can no longer be changed; 99 reports that the switch
    // failed.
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
    // 98 when the child did not exit normally.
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
    // Beyond the codes the message names, the old text stays and no temporary is left behind.
    EXPECT_EQ(code, 0) << "1: change reported success, 2: not the write that failed, 9x: setup";
    EXPECT_EQ(dir.read("VELMORA.INI"), before);
    EXPECT_FALSE(dir.exists("velmora.tmp"));
}

// A home is made when missing; one that cannot be made or written says why, in one message.
TEST(HomeDirectory, OneThatCannotBeWrittenSaysWhy) {
    testing::TempDir dir;
    // Missing parents are made too.
    EXPECT_TRUE(ensureHomeWritable(dir.path() / "new" / "home").ok);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "new" / "home"));
    dir.write("file", "");
    // A plain file in the path gives the system's reason text.
    EXPECT_EQ(ensureHomeWritable(dir.path() / "file" / "home").error, "Not a directory");
    const int code = runWithoutWriteAccess(dir.path(), [&] {
        const Result result = ensureHomeWritable(dir.path());
        return !result.ok && result.error == "Permission denied" ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "1: no reason or another one, 9x: setup";
    // The message drops the trailing slash, separates its two sentences with a CR and points to
    // --home.
    EXPECT_EQ(homeNotWritableMessage("/media/stick/velmora/", "Read-only file system"),
              "Error: Cannot write in the home directory /media/stick/velmora: Read-only file "
              "system\rVelmora keeps its settings there: make it writable, or name another with "
              "--home DIR");
}

// The real steps, recorded in order; the step named `failAt` fails instead (a write leaves half
// of its text behind first, as a full disk does).
class RecordingSteps : public FileSteps {
public:
    std::string failAt;
    std::vector<std::string> steps;

    // The failing write leaves half the text in the real temporary file, so the writer must remove
    // a partial file itself.
    Result writeNew(const std::filesystem::path& path, std::string_view text,
                    unsigned mode) override {
        steps.push_back("write " + path.filename().string());
        if (failAt == "write") {
            static_cast<void>(
                systemFileSteps().writeNew(path, text.substr(0, text.size() / 2), mode));
            return Result::failure("Cannot write " + path.string() + ": No space left on device");
        }
        return systemFileSteps().writeNew(path, text, mode);
    }
    Result rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        steps.push_back("rename " + from.filename().string() + " " + to.filename().string());
        // Fails without touching any file, which leaves the temporary for the writer to remove.
        if (failAt == "rename") {
            return Result::failure("Cannot replace " + to.string());
        }
        return systemFileSteps().rename(from, to);
    }
    Result syncDirectory(const std::filesystem::path& dir) override {
        steps.push_back("sync directory");
        return systemFileSteps().syncDirectory(dir);
    }
};

// A failing step ends the sequence, so the directory is synced only after a rename that worked. No
// temporary is ever left, and after a failure no config file exists.
TEST(WriteDefaultConfig, IsWrittenWholeOrNotAtAll) {
    const std::vector<std::string> written{"write velmora.tmp", "rename velmora.tmp VELMORA.INI",
                                           "sync directory"};
    struct Case {
        std::string failAt;
        std::vector<std::string> steps;
    };
    const std::vector<Case> cases{
        {"", written},
        {"write", {"write velmora.tmp"}},
        {"rename", {"write velmora.tmp", "rename velmora.tmp VELMORA.INI"}},
    };
    for (const Case& c : cases) {
        testing::TempDir dir;
        RecordingSteps steps;
        steps.failAt = c.failAt;
        const Result result = writeDefaultConfig(dir.path(), kMaps, steps);
        EXPECT_EQ(result.ok, c.failAt.empty()) << c.failAt;
        EXPECT_EQ(steps.steps, c.steps) << c.failAt;
        EXPECT_FALSE(dir.exists("velmora.tmp")) << c.failAt;
        if (c.failAt.empty()) {
            EXPECT_EQ(dir.read("VELMORA.INI"), defaultConfigText(kMaps));
        } else {
            EXPECT_FALSE(findConfigFile(dir.path())) << c.failAt; // no empty or partial file
        }
    }
}

// Setup's eight keys with mixed upper-casing; the UNPROTO and BEACON_COMMENT values hold commas
// that become bars.
const std::vector<ConfigChange> kSetupChanges{
    {"CALLSIGN=", "ab1cd-7", true},
    {"TX_ON_PORT=", "1", false},
    {"UNPROTO=", "apras,wide2-2", true},
    {"AGW_WINSOCK_IP=", "10.0.0.2", false},
    {"AGW_WINSOCK_PORT=", "8001", false},
    {"BEACON_INTERVAL=", "5", false},
    {"BEACON_COMMENT=", "Slowly, now", false},
    {"MAPS_DIR=", "/home/maps", false},
};

// Each starting file (the defaults, repeated keys, bare LF, empty) is changed key by key and again
// in one call. The two texts must match, and the one call writes, renames and syncs exactly once.
TEST(ChangeConfigKeys, GivesTheTextOfOneChangeAfterAnotherInOneWrite) {
    const std::vector<std::string> files{
        defaultConfigText(kMaps),
        "CALLSIGN=OLD\r\nMAPS_DIR=a\r\nNOTE=x,y\r\nMAPS_DIR=b\r\n",
        "NOTE=only\n",
        "",
    };
    for (const std::string& file : files) {
        testing::TempDir oneByOne;
        oneByOne.write("velmora.ini", file);
        // change is a copy, so kSetupChanges keeps its raw values for the next file.
        for (ConfigChange change : kSetupChanges) {
            ASSERT_TRUE(
                changeConfig(oneByOne.path(), change.Key, change.Value, change.upCase, kMaps).ok);
        }

        testing::TempDir once;
        once.write("velmora.ini", file);
        // A copy, since changeConfigKeys prepares the values in place.
        std::vector<ConfigChange> changes = kSetupChanges;
        RecordingSteps steps;
        ASSERT_TRUE(changeConfigKeys(once.path(), changes, kMaps, steps).ok);
        EXPECT_EQ(once.read("velmora.ini"), oneByOne.read("velmora.ini")) << file;
        EXPECT_EQ(steps.steps,
                  (std::vector<std::string>{"write velmora.tmp", "rename velmora.tmp velmora.ini",
                                            "sync directory"}));
        EXPECT_EQ(changes[2].Value, "APRAS|WIDE2-2"); // prepared in place, as changeConfig does
    }
}

TEST(ChangeConfigKeys, AFailedWriteChangesNothing) {
    // A failure at either step leaves the default file unchanged and no temporary behind.
    for (const std::string failAt : {"write", "rename"}) {
        testing::TempDir dir;
        ASSERT_TRUE(writeDefaultConfig(dir.path(), kMaps).ok);
        std::vector<ConfigChange> changes = kSetupChanges;
        RecordingSteps steps;
        steps.failAt = failAt;
        EXPECT_FALSE(changeConfigKeys(dir.path(), changes, kMaps, steps).ok);
        EXPECT_EQ(dir.read("VELMORA.INI"), defaultConfigText(kMaps)) << failAt;
        EXPECT_FALSE(dir.exists("velmora.tmp")) << failAt;
    }
}

TEST(ChangeConfigKeys, WritesThroughASymbolicLinkToItsTarget) {
    testing::TempDir dir;
    testing::TempDir elsewhere;
    elsewhere.write("station.ini", defaultConfigText(kMaps));
    std::filesystem::create_symlink(elsewhere.path() / "station.ini", dir.path() / "VELMORA.INI");
    std::vector<ConfigChange> changes = kSetupChanges;
    ASSERT_TRUE(changeConfigKeys(dir.path(), changes, kMaps).ok);

    // The link stays a link, and its target's text is what gets replaced; ab1cd-7 was upper-cased
    // on the way.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "VELMORA.INI"));
    EXPECT_EQ(elsewhere.read("station.ini").rfind("CALLSIGN=AB1CD-7\r\n", 0), 0u);
    EXPECT_FALSE(dir.exists("velmora.tmp"));
    EXPECT_FALSE(elsewhere.exists("velmora.tmp"));
    Settings s;
    ASSERT_TRUE(readConfig(dir.path(), s).file.ok);
    EXPECT_EQ(s.unprotoAddress, "APRAS,WIDE2-2");
}

// Killed at any moment while saving, over and over: the file is always one whole version.
TEST(ChangeConfigKeys, AKillDuringASaveLeavesTheOldOrTheNewText) {
    testing::TempDir dir;
    std::string padding;
    // The padding lines survive every save and make the file about 80 kilobytes.
    for (int i = 0; i < 2000; ++i) {
        padding += "NOTE" + std::to_string(i) + "=a line other programs left here\r\n";
    }
    dir.write("velmora.ini", defaultConfigText(kMaps) + padding);
    // Each newer value ends in an extra 9, so the two texts differ in every key Setup writes.
    std::vector<ConfigChange> older = kSetupChanges;
    std::vector<ConfigChange> newer = kSetupChanges;
    for (ConfigChange& change : newer) {
        change.Value += "9";
    }
    // Both versions are saved once first to learn their exact texts; afterwards the file holds
    // newerText.
    ASSERT_TRUE(changeConfigKeys(dir.path(), older, kMaps).ok);
    const std::string olderText = dir.read("velmora.ini");
    ASSERT_TRUE(changeConfigKeys(dir.path(), newer, kMaps).ok);
    const std::string newerText = dir.read("velmora.ini");

    // How many saves the child has begun, shared with it.
    void* shared = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    // Anonymous MAP_SHARED memory stays shared across fork, so the parent sees the child's count.
    // Placement new builds the atomic there, and lock-free atomics work between processes.
    auto* begun = new (shared) std::atomic<int>(0);
    static_assert(std::atomic<int>::is_always_lock_free);

    // The fixed seed makes every run kill at the same save numbers.
    std::mt19937 random(16);
    for (int round = 0; round < 25; ++round) {
        begun->store(0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = 0;; ++n) {
                // Even saves write older and odd ones newer, so within one child each save changes
                // the file.
                std::vector<ConfigChange> changes = n % 2 == 0 ? older : newer;
                // Counted before the save starts, so begun reaching save means that save has at
                // least begun.
                begun->fetch_add(1);
                static_cast<void>(changeConfigKeys(dir.path(), changes, kMaps)); // killed anywhere
            }
        }
        // Killed in the first to fourth save, wherever it is when the parent sees it begun.
        const int save = 1 + static_cast<int>(random() % 4);
        // The deadline keeps a stuck child from hanging the test; the check after the kill then
        // fails the round.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (begun->load() < save && std::chrono::steady_clock::now() < deadline) {
            sched_yield();
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string text = dir.read("velmora.ini");
        // Wherever the save was cut, the file must equal one whole text.
        ASSERT_TRUE(text == olderText || text == newerText) << "round " << round;
        ASSERT_GE(begun->load(), save) << "round " << round;
    }
    // Unmapped once, after all rounds.
    munmap(shared, sizeof(std::atomic<int>));
}

} // namespace
} // namespace velmora
