#include "core/app/error_log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace velmora {
namespace {

TEST(ErrorLog, RecordsAreQuotedAndEndInCrLf) {
    EXPECT_EQ(formatErrorRecord("Bad index", ErrorSource::Reception, "a\rb"),
              "\"Bad index error:a\rb\"\r\n");
    EXPECT_EQ(formatErrorRecord("Invalid argument", ErrorSource::Decoder, "x"),
              "\"Invalid argument error decodeRX:x\"\r\n");
}

TEST(ErrorLog, FileLogAppendsAndCreates) {
    const auto dir = std::filesystem::temp_directory_path() / "velmora_error_log_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    FileErrorLog log(dir / "velmora.err");
    log.append("one\r\n");
    log.append("two\r\n");
    std::ifstream in(dir / "velmora.err", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(text, "one\r\ntwo\r\n");
    std::filesystem::remove_all(dir);
}

TEST(ErrorLog, UnwritableFileIsIgnored) {
    FileErrorLog log("/nonexistent-dir/velmora.err");
    EXPECT_NO_THROW(log.append("lost\r\n"));
}

} // namespace
} // namespace velmora
