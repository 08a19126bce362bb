/*
 * Checks the JSON reader on its own with three inputs. The first is a nested document with every
 * value type and escape. The second is a list of malformed texts that must each be refused. The
 * third is nesting at and past the depth limit.
 */
#include "core/gps/json_reader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(JsonReader, ReadsNestedValuesAndEscapes) {
    const auto value =
        readJson(R"({"s":"a\"\\\/\n\u00e9\ud83d\ude00","n":-1.5e2,"t":true,"f":false,)"
                 R"("z":null,"a":[1,{"k":"v"}],"o":{}})");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->stringMember("s"), "a\"\\/\n\xc3\xa9\xf0\x9f\x98\x80");
    EXPECT_EQ(value->numberMember("n"), -150.0);
    EXPECT_TRUE(value->member("t")->boolean);
    EXPECT_FALSE(value->member("f")->boolean);
    EXPECT_EQ(value->member("z")->type, JsonValue::Type::Null);
    ASSERT_EQ(value->member("a")->items.size(), 2u);
    EXPECT_EQ(value->member("a")->items[1].stringMember("k"), "v");
    EXPECT_TRUE(value->member("o")->members.empty());
    EXPECT_EQ(value->member("missing"), nullptr);
    // Asking for a number from a string member gives nullopt rather than failing.
    EXPECT_EQ(value->numberMember("s"), std::nullopt);
}

TEST(JsonReader, RefusesWhatIsNotJson) {
    const std::vector<std::string> broken = {
        "",        "{",        "{\"a\"}",    "{\"a\":1,}", "[1,]",  "01",
        "1.",      "-",        "1e",         "tru",        "nul",   "\"\\x\"",
        "\"\\u12", "\"a\nb\"", "{\"a\":1}}", "{'a':1}",    "[1 2]", "\"\\ud800\\u0041\"",
    };
    for (const std::string& text : broken) {
        // The input is streamed into the failure message, so a wrongly accepted text shows which
        // one it was.
        EXPECT_FALSE(readJson(text)) << text;
    }
}

TEST(JsonReader, RefusesNestingDeeperThanItsLimit) {
    const auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']');
    };
    // kJsonMaxDepth + 1 brackets deep is the deepest accepted, and one level more is refused. A
    // very deep input is refused as well.
    EXPECT_TRUE(readJson(nested(kJsonMaxDepth + 1)));
    EXPECT_FALSE(readJson(nested(kJsonMaxDepth + 2)));
    EXPECT_FALSE(readJson(nested(100000)));
}

} // namespace
} // namespace velmora
