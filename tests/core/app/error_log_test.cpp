// The error log: record layout, its file, and appending to it.
#include "core/app/error_log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace velmora
