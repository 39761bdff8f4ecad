// Inputs the fuzz targets found faults with, kept so that the faults stay fixed.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "core/ini_text.h"

namespace dorvane::ini {
namespace {

struct AppendCase {
  const char* name;
  std::string before;
  std::string after;
};

void PrintTo(const AppendCase& c, std::ostream* os) {
  *os << c.name;
}

class AppendAfterLastLineTest : public ::testing::TestWithParam<AppendCase> {};

// A key added after the last line of the text stands on a line of its own: after a lone CR, which
// ends a line, it follows at once; after a line without a break, one is added first.
TEST_P(AppendAfterLastLineTest, AddedKeyStandsOnItsOwnLine) {
  const AppendCase& c = GetParam();
  const std::string after = UpdateValue(c.before, "General", "WChM", "257").value();
  EXPECT_EQ(after, c.after);
  EXPECT_EQ(ReadValue(after, "General", "WChM"), "257");
  EXPECT_EQ(ReadValue(after, "General", "WDir"), ReadValue(c.before, "General", "WDir"));
}

INSTANTIATE_TEST_SUITE_P(
    LoneCarriageReturn, AppendAfterLastLineTest,
    ::testing::Values(AppendCase{"SectionLine", "; hand edited\r\n[Other]\r\n\r\n[GENERAL]\r",
                                 "; hand edited\r\n[Other]\r\n\r\n[GENERAL]\rWChM=257\r\n"},
                      AppendCase{"EntryLine", "[General]\r\nWDir=/p/\r",
                                 "[General]\r\nWDir=/p/\rWChM=257\r\n"},
                      AppendCase{"EntryLineWithoutBreak", "[General]\r\nWDir=/p/",
                                 "[General]\r\nWDir=/p/\r\nWChM=257\r\n"},
                      AppendCase{"EntryLineBeforeNextSection", "[General]\r\nWDir=/p/\r\n[Other]\r",
                                 "[General]\r\nWDir=/p/\r\nWChM=257\r\n[Other]\r"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace dorvane::ini
