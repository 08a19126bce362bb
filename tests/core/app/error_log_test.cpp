// The error log: record layout, its file, appending to it, its size limit, and never waiting
// on something that is not a plain file.
#include "core/app/error_log.h"
#include "support/temp_dir.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora {
namespace {

TEST(ErrorLog, RecordsAreQuotedAndEndInCrLf) {
    EXPECT_EQ(formatErrorRecord("Bad index", ErrorSource::Reception, "a\rb"),
              "\"Bad index error:a\rb\"\r\n");
    EXPECT_EQ(formatErrorRecord("Invalid argument", ErrorSource::Decoder, "x"),
              "\"Invalid argument error decodeRX:x\"\r\n");
}

TEST(ErrorLog, FileLogAppendsAndCreates) {
    const testing::TempDir dir;
    FileErrorLog log(dir.path() / "velmora.err");
    log.append("one\r\n");
    log.append("two\r\n");
    EXPECT_EQ(dir.read("velmora.err"), "one\r\ntwo\r\n");
}

TEST(ErrorLog, FileIsFoundUnderAnyCaseOfItsName) {
    const testing::TempDir dir;
    EXPECT_EQ(errorLogFile(dir.path()), dir.path() / "velmora.err");
    dir.write("VELMORA.ERR", "");
    EXPECT_EQ(errorLogFile(dir.path()), dir.path() / "VELMORA.ERR");
}

TEST(ErrorLog, StartsAfreshAtItsLimitKeepingOneOlderFile) {
    const testing::TempDir dir;
    FileErrorLog log(dir.path() / "velmora.err", 100);
    std::string all;
    for (int i = 0; i < 25; ++i) {
        const std::string record =
            formatErrorRecord("Bad", ErrorSource::Reception, "frame " + std::to_string(i));
        ASSERT_EQ(record.size(), i < 10 ? 21u : 22u);
        log.append(record);
        all += record;
        const std::string current = dir.read("velmora.err");
        const std::string older = dir.read("velmora.err.1");
        ASSERT_LE(current.size(), 100u);
        ASSERT_LE(older.size(), 100u);
        // Whole records, the newest at the end, the two files in order.
        ASSERT_TRUE(all.ends_with(older + current)) << i;
        ASSERT_TRUE(current.ends_with(record)) << i;
        ASSERT_EQ(current.front(), '"') << i;
    }
    EXPECT_EQ(dir.read("velmora.err.1").size(), 88u); // four records of 22 bytes
}

// What lies at the log's name, made by `make` in `dir`.
struct NotAFileCase {
    const char* name;
    void (*make)(const std::filesystem::path& log);
};

TEST(ErrorLog, NeverWaitsOnAFifoOrADeviceAndSaysSoOnce) {
    const NotAFileCase cases[] = {
        {"FIFO without a reader",
         [](const std::filesystem::path& log) { ASSERT_EQ(mkfifo(log.c_str(), 0644), 0); }},
        {"FIFO with a reader",
         [](const std::filesystem::path& log) {
             ASSERT_EQ(mkfifo(log.c_str(), 0644), 0);
             ASSERT_GE(::open(log.c_str(), O_RDONLY | O_NONBLOCK), 0); // stays open in the child
         }},
        {"device",
         [](const std::filesystem::path& log) {
             std::filesystem::create_symlink("/dev/null", log);
         }},
    };
    for (const auto& c : cases) {
        const testing::TempDir dir;
        const std::filesystem::path file = dir.path() / "velmora.err";
        // In a child that a two-second alarm ends if the log waits.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(2);
            c.make(file);
            int notices = 0;
            FileErrorLog log(file);
            log.setNotice([&](const std::string& text) {
                notices += text.find("velmora.err") != std::string::npos ? 1 : 100;
            });
            for (int i = 0; i < 3; ++i) {
                log.append("\"Bad error:x\"\r\n");
            }
            _exit(notices);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << c.name << ": waited on the log";
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.name << ": notices";
    }
}

} // namespace
} // namespace velmora
