#include "core/options.h"

#include <gtest/gtest.h>

#include <tuple>

#include "base/errors.h"
#include "tests/support/program_dir.h"

namespace dorvane {
namespace {

using test::ProgramDir;

// The record as a tuple, to compare whole records.
auto Fields(const WallpaperOptions& o) {
  return std::tie(o.wallpaper_dir, o.current_wallpaper, o.choice_method, o.mask);
}

TEST(LoadOptions, MissingFileGivesDefaults) {
  ProgramDir dir;
  const WallpaperOptions options = LoadOptions(dir.SettingsPath(), "/default/");
  EXPECT_EQ(Fields(options), Fields(WallpaperOptions{"/default/", "", 0, ""}));
}

TEST(LoadOptions, MissingKeysGiveDefaultsAndEmptyValuesStayEmpty) {
  ProgramDir dir;
  dir.Write("dorvane.ini", "[General]\r\nWDir=\r\nWCur=x\r\n");
  EXPECT_EQ(Fields(LoadOptions(dir.SettingsPath(), "/default/")),
            Fields(WallpaperOptions{"", "x", 0, ""}));
}

struct MethodCase {
  const char* text;
  uint8_t method;
};

class StoredMethodTest : public ::testing::TestWithParam<MethodCase> {};

TEST_P(StoredMethodTest, KeepsTheLowEightBits) {
  ProgramDir dir;
  dir.Write("dorvane.ini", std::string("[General]\r\nWChM=") + GetParam().text + "\r\n");
  EXPECT_EQ(LoadOptions(dir.SettingsPath(), "").choice_method, GetParam().method)
      << GetParam().text;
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
  SaveOptions(dir.SettingsPath(), WallpaperOptions{dir.Path(), "", 0, ""});
  EXPECT_EQ(dir.Settings(), "[General]\r\nWDir=" + dir.Path() + "\r\nWCur=\r\nWChM=0\r\n");
}

TEST(SaveOptions, UpdatesHandWrittenLinesAndKeepsEverythingElse) {
  ProgramDir dir;
  dir.Write("dorvane.ini",
            "; my notes\r\n[Colours]\r\nWDir=not ours\r\n\r\n[GENERAL]\r\nwchm=257\r\n"
            "Extra=kept\r\n\r\n[Tail]\r\nk=v");
  Settings settings{dir.SettingsPath(), LoadOptions(dir.SettingsPath(), dir.Path())};
  settings.options.current_wallpaper = "C:\\My Pictures\\a b.bmp";
  settings.Save();
  EXPECT_EQ(dir.Settings(),
            "; my notes\r\n[Colours]\r\nWDir=not ours\r\n\r\n[GENERAL]\r\nwchm=1\r\n"
            "Extra=kept\r\nWDir=" +
                dir.Path() + "\r\nWCur=C:\\My Pictures\\a b.bmp\r\n\r\n[Tail]\r\nk=v");

  EXPECT_EQ(Fields(LoadOptions(dir.SettingsPath(), "")),
            Fields(WallpaperOptions{dir.Path(), "C:\\My Pictures\\a b.bmp", 1, ""}));
}

TEST(SaveOptions, FailsWithThePathWhenTheFolderTakesNoFile) {
  ProgramDir dir;
  const std::string path = dir.Path() + "missing" + dir.Path().back() + "dorvane.ini";
  try {
    SaveOptions(path, WallpaperOptions{});
    FAIL() << "expected a write error";
  } catch (const IniWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
  }
}

}  // namespace
}  // namespace dorvane
