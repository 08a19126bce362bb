// The error log: record layout, appending to the file, and a file that cannot be written.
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

TEST(ErrorLog, UnwritableFileIsIgnored) {
    FileErrorLog log("/nonexistent-dir/velmora.err");
    EXPECT_NO_THROW(log.append("lost\r\n"));
}

} // namespace
} // namespace velmora
