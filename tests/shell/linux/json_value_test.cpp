/*
 * Checks ParseJson, which builds a JsonValue tree with the object members held as parallel names
 * and values vectors, array elements in items, and scalars in number, boolean or text. Find looks
 * a member up by name and returns nullptr when the name is missing or the value is not an object.
 * Failures are kInvalidData, and their reason gives the byte offset where reading stopped.
 */
#include "shell/linux/json_value.h"

#include <gtest/gtest.h>

#include <string>

namespace dorvane::shell::linux_desktop {
namespace {

using Kind = JsonValue::Kind;

TEST(JsonValueTest, ReadsEveryKindOfValue) {
  // Both "a" members are kept in order, making five names, and the trailing "\r\n" counts as
  // whitespace after the value.
  const Result<JsonValue> json = ParseJson(
      " {\"a\": [1, -2.5e2, 0.125, true, false, null], \"s\": \"x\\\"\\\\\\/\\b\\f\\n\\r\\t\","
      " \"o\": {}, \"a\": [], \"e\": \"\"}\r\n");
  ASSERT_TRUE(json) << json.failure().reason;
  ASSERT_EQ(json->kind, Kind::kObject);
  ASSERT_EQ(json->names.size(), 5u);
  ASSERT_EQ(json->values.size(), 5u);
  // A repeated member: the last one counts.
  EXPECT_EQ(json->Find("a")->kind, Kind::kArray);
  EXPECT_TRUE(json->Find("a")->items.empty());
  // values[0] is the first "a", the six-element array, while Find returned the later empty one.
  const std::vector<JsonValue>& first = json->values[0].items;
  ASSERT_EQ(first.size(), 6u);
  EXPECT_EQ(first[0].number, 1);
  EXPECT_EQ(first[1].number, -250);
  EXPECT_EQ(first[2].number, 0.125);
  EXPECT_TRUE(first[3].kind == Kind::kBool && first[3].boolean);
  EXPECT_TRUE(first[4].kind == Kind::kBool && !first[4].boolean);
  EXPECT_EQ(first[5].kind, Kind::kNull);
  EXPECT_EQ(json->Find("s")->text, "x\"\\/\b\f\n\r\t");
  EXPECT_EQ(json->Find("o")->kind, Kind::kObject);
  EXPECT_EQ(json->Find("missing"), nullptr);
  EXPECT_EQ(first[0].Find("a"), nullptr);  // no object
}

TEST(JsonValueTest, EscapedCharactersBecomeUtf8) {
  const struct {
    const char* json;
    std::string text;
  } cases[] = {
      {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {"\"\xC3\xA9 as it is\"", "\xC3\xA9 as it is"},
      // Halves without their partner are no characters.
      {R"("\ud83d")", "\xEF\xBF\xBD"},
      {R"("\ude00x")", "\xEF\xBF\xBDx"},
      {R"("\ud83d\u0041")",
       "\xEF\xBF\xBD"
       "A"},
  };
  for (const auto& c : cases) {
    const Result<JsonValue> json = ParseJson(c.json);
    ASSERT_TRUE(json) << c.json;
    EXPECT_EQ(json->text, c.text) << c.json;
  }
}

TEST(JsonValueTest, NumbersBeyondADoubleAreHeldAtItsEnds) {
  const struct {
    const char* json;
    double number;
  } cases[] = {{"1e400", 1e308}, {"-1e400", -1e308}, {"1e-400", 0}, {"-0", 0}, {"0.5E+1", 5}};
  for (const auto& c : cases) {
    const Result<JsonValue> json = ParseJson(c.json);
    ASSERT_TRUE(json) << c.json;
    EXPECT_EQ(json->number, c.number) << c.json;
  }
}

TEST(JsonValueTest, RefusesWhatIsNotJsonAndSaysWhere) {
  const struct {
    std::string json;
    std::string reason;
  } cases[] = {
      {"", "not JSON at byte 0: the text ends where a value belongs"},
      {"[1 2]", "not JSON at byte 4: no comma between elements"},
      {"{\"a\" 1}", "not JSON at byte 5: no colon after a member's name"},
      {"{a: 1}", "not JSON at byte 1: a member without a quoted name"},
      {"{\"a\": 1,}", "not JSON at byte 8: a member without a quoted name"},
      {"[1", "not JSON at byte 2: an array that does not end"},
      {"\"abc", "not JSON at byte 4: a string that does not end"},
      {"\"a\nb\"", "not JSON at byte 3: a control character in a string"},
      {R"("\x")", "not JSON at byte 3: an unknown escape"},
      {R"("\u12")", "not JSON at byte 3: a short \\u escape"},
      {R"("\u12g4")", "not JSON at byte 6: a \\u escape that is not hexadecimal"},
      {"01", "not JSON at byte 1: text after the value"},
      {"1.", "not JSON at byte 2: a number without digits after its point"},
      {"1e", "not JSON at byte 2: a number without digits in its exponent"},
      {"+1", "not JSON at byte 0: no value"},
      {"Infinity", "not JSON at byte 0: no value"},
      {"0x10", "not JSON at byte 1: text after the value"},
      {"truth", "not JSON at byte 0: an unknown word"},
      {"nullx", "not JSON at byte 4: text after the value"},
      {std::string(kJsonDepthLimit + 1, '['), "not JSON at byte 64: nested too deep"},
  };
  for (const auto& c : cases) {
    const Result<JsonValue> json = ParseJson(c.json);
    ASSERT_FALSE(json) << c.json;
    EXPECT_EQ(json.failure().reason, c.reason) << c.json;
    EXPECT_EQ(json.failure().kind, FailureKind::kInvalidData);
  }
  // As deep as allowed is fine.
  const std::string deep = std::string(kJsonDepthLimit, '[') + std::string(kJsonDepthLimit, ']');
  EXPECT_TRUE(ParseJson(deep));
}

}  // namespace
}  // namespace dorvane::shell::linux_desktop
