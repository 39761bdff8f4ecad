/*
 * Parameterized tests of SplitCommandLine, IsAutoKeyword, ArgumentsFromCommandLine and TrimBlanks.
 * Each row pairs an input with its expected result, and the input is printed when a row fails.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorvane {
namespace {

struct SplitCase {
  std::string line;
  std::vector<std::string> words;
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, SplitsAtBlanksOutsideQuotes) {
  EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().words) << GetParam().line;
}

// Quotes group blanks and are dropped wherever they stand, so a"b c"d is the one word ab cd. Empty
// quotes give an empty word, and an unterminated quote runs to the end. Tab and the bytes 0x01 and
// 0x1F split words, but 0xA0 does not. The last row is built with length 5, which shows that a NUL
// ends the line. Rows are named by index.
INSTANTIATE_TEST_SUITE_P(
    Rules, SplitCommandLineTest,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"   ", {}},
                      SplitCase{"dorvane.exe", {"dorvane.exe"}},
                      SplitCase{"\"C:\\Program Files\\dorvane.exe\" AUTO",
                                {"C:\\Program Files\\dorvane.exe", "AUTO"}},
                      SplitCase{"d  C:\\My Pics\\a.bmp", {"d", "C:\\My", "Pics\\a.bmp"}},
                      SplitCase{"d \"  auto  \"", {"d", "  auto  "}},
                      SplitCase{"d a\"b c\"d", {"d", "ab cd"}}, SplitCase{"d \"\"", {"d", ""}},
                      SplitCase{"d \"unterminated  quote", {"d", "unterminated  quote"}},
                      SplitCase{"d\ta\x01"
                                "b\x1f"
                                "c",
                                {"d", "a", "b", "c"}},
                      SplitCase{"d x\xA0y", {"d", "x\xA0y"}},
                      SplitCase{std::string("d a\0b", 5), {"d", "a"}}),
    [](const auto& test) { return std::to_string(test.index); });

struct KeywordCase {
  std::string argument;
  bool is_auto;
};

class AutoKeywordTest : public ::testing::TestWithParam<KeywordCase> {};

// Blanks around the word make another word: on Linux " AUTO" may name a file.
TEST_P(AutoKeywordTest, MatchesExactlyAutoInAnyLetterCase) {
  EXPECT_EQ(IsAutoKeyword(GetParam().argument), GetParam().is_auto) << GetParam().argument;
}

// Only the four letters match, in any case: surrounding blanks, extra characters, a sign, an empty
// string or a different first byte all fail.
INSTANTIATE_TEST_SUITE_P(Keyword, AutoKeywordTest,
                         ::testing::Values(KeywordCase{"AUTO", true}, KeywordCase{"auto", true},
                                           KeywordCase{"aUtO", true},
                                           KeywordCase{"  AUTO\t", false},
                                           KeywordCase{"AUTO ", false}, KeywordCase{"AUTO1", false},
                                           KeywordCase{"-AUTO", false}, KeywordCase{"AU TO", false},
                                           KeywordCase{"", false}, KeywordCase{"\xC1UTO", false}),
                         [](const auto& test) { return std::to_string(test.index); });

// A command line kept as one text (Windows): the words after the program's name, each without the
// blanks a quote kept at its ends, since no Windows name ends in a blank.
TEST(ArgumentsFromCommandLine, DropTheProgramNameAndTrimEachWord) {
  // The quoted word of only a tab, a control byte and a blank in the seventh row trims to an empty
  // argument that is still kept, while blanks inside a word stay.
  const struct {
    std::string line;
    std::vector<std::string> arguments;
  } cases[] = {
      {"", {}},
      {"dorvane.exe", {}},
      {"\"C:\\Program Files\\dorvane.exe\" AUTO", {"AUTO"}},
      {"d \"  auto  \"", {"auto"}},
      {"d \"  C:\\Pics\\A.bmp \" second", {"C:\\Pics\\A.bmp", "second"}},
      {"d \"x.bmp \"", {"x.bmp"}},
      {"d \"\t\x01 \"", {""}},
      {"d \"a  b.bmp\"", {"a  b.bmp"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ArgumentsFromCommandLine(c.line), c.arguments) << c.line;
}

TEST(TrimBlanks, DropsControlCharactersAndSpacesAtTheEnds) {
  // Tab, the bytes 0x01 and 0x1F and spaces go at both ends, while the single space between a and
  // b stays.
  EXPECT_EQ(TrimBlanks(" \t\x01 a b \x1f\x20"), "a b");
  EXPECT_EQ(TrimBlanks("   "), "");
}

}  // namespace
}  // namespace dorvane
