#include "core/options.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "core/startup.h"
#include "tests/support/program_dir.h"

namespace dorvane {
namespace {

using test::ProgramDir;

TEST(LoadOptions, MissingFileGivesDefaults) {
  ProgramDir dir;
  WpOptions = TWpOptions{"stale", "stale", 9, ""};
  LoadOptions();
  EXPECT_EQ(WpOptions.WDir, AppDir);
  EXPECT_EQ(WpOptions.WCur, "");
  EXPECT_EQ(WpOptions.WChM, 0);
}

TEST(LoadOptions, MissingKeysGiveDefaultsAndEmptyValuesStayEmpty) {
  ProgramDir dir;
  dir.Write("dorvane.ini", "[General]\r\nWDir=\r\nWCur=x\r\n");
  LoadOptions();
  EXPECT_EQ(WpOptions.WDir, "");
  EXPECT_EQ(WpOptions.WCur, "x");
  EXPECT_EQ(WpOptions.WChM, 0);
}

struct MethodCase {
  const char* text;
  uint8_t method;
};

class StoredMethodTest : public ::testing::TestWithParam<MethodCase> {};

TEST_P(StoredMethodTest, KeepsTheLowEightBits) {
  ProgramDir dir;
  dir.Write("dorvane.ini", std::string("[General]\r\nWChM=") + GetParam().text + "\r\n");
  LoadOptions();
  EXPECT_EQ(WpOptions.WChM, GetParam().method) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Values, StoredMethodTest,
                         ::testing::Values(MethodCase{"1", 1}, MethodCase{"257", 1},
                                           MethodCase{"-1", 255}, MethodCase{"0x102", 2},
                                           MethodCase{"$FF", 255}, MethodCase{"abc", 0},
                                           MethodCase{"\"7\"", 7}, MethodCase{"", 0},
                                           MethodCase{"4294967297", 0}),
                         [](const auto& test) { return std::to_string(test.index); });

TEST(SaveOptions, WritesAFreshFileInFourLines) {
  ProgramDir dir;
  WpOptions = TWpOptions{AppDir, "", 0, ""};
  SaveOptions();
  EXPECT_EQ(dir.Settings(), "[General]\r\nWDir=" + AppDir + "\r\nWCur=\r\nWChM=0\r\n");
}

TEST(SaveOptions, UpdatesHandWrittenLinesAndKeepsEverythingElse) {
  ProgramDir dir;
  dir.Write("dorvane.ini",
            "; my notes\r\n[Colours]\r\nWDir=not ours\r\n\r\n[GENERAL]\r\nwchm=257\r\n"
            "Extra=kept\r\n\r\n[Tail]\r\nk=v");
  LoadOptions();
  WpOptions.WCur = "C:\\My Pictures\\a b.bmp";
  SaveOptions();
  EXPECT_EQ(dir.Settings(),
            "; my notes\r\n[Colours]\r\nWDir=not ours\r\n\r\n[GENERAL]\r\nwchm=1\r\n"
            "Extra=kept\r\nWDir=" +
                AppDir + "\r\nWCur=C:\\My Pictures\\a b.bmp\r\n\r\n[Tail]\r\nk=v");

  WpOptions = TWpOptions{};
  LoadOptions();
  EXPECT_EQ(WpOptions.WCur, "C:\\My Pictures\\a b.bmp");
  EXPECT_EQ(WpOptions.WChM, 1);
}

TEST(SaveOptions, FailsWithThePathWhenTheFolderTakesNoFile) {
  ProgramDir dir;
  AppDir = dir.Path() + "missing" + dir.Path().back();
  try {
    SaveOptions();
    FAIL() << "expected a write error";
  } catch (const IniWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + AppDir + "dorvane.ini");
  }
}

}  // namespace
}  // namespace dorvane
