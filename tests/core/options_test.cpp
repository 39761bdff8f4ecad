#include "core/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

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

// Starting points of the main window's saves: no file, the file the program writes, and hand-kept
// files (other sections, comments, lower-case names, odd values, LF lines, keys missing, WMask).
const std::vector<std::string> kStartTexts = {
    "",
    "[General]\r\nWDir=/p/\r\nWCur=\r\nWChM=0\r\n",
    "; notes\r\n[Other]\r\nWCur=not ours\r\n[general]\r\nwchm=257\r\n wcur = \"/p/a.bmp\" \r\n"
    "Extra=kept\r\n\r\n[Tail]\r\nk=v",
    "[General]\nWCur=/p/a.bmp\nWMask=*.png;*.bmp\n",
    "[General]\r\nWDir=/p/\r\nWCur=/p/a.bmp\r\nWChM=1\r\nWMask=*.jpg\r\n",
};

// What each of the window's buttons changes.
const std::vector<OptionsChange> kWindowChanges = {
    {.wallpaper_dir = "/q/"},
    {.current_wallpaper = "/q/b.bmp"},
    {.choice_method = 1},
    {.choice_method = 0},
};

WallpaperOptions Changed(WallpaperOptions options, const OptionsChange& change) {
  if (change.wallpaper_dir) options.wallpaper_dir = *change.wallpaper_dir;
  if (change.current_wallpaper) options.current_wallpaper = *change.current_wallpaper;
  if (change.choice_method) options.choice_method = *change.choice_method;
  if (change.mask) options.mask = *change.mask;
  return options;
}

// With nobody else writing, a change leaves the file byte for byte as saving the whole record
// does, for a run of changes too.
TEST(SettingsApply, AloneWritesWhatAWholeSaveWrites) {
  for (std::size_t t = 0; t < kStartTexts.size(); ++t) {
    ProgramDir applied;
    ProgramDir saved;
    if (!kStartTexts[t].empty()) {
      applied.Write("dorvane.ini", kStartTexts[t]);
      saved.Write("dorvane.ini", kStartTexts[t]);
    }
    Settings settings = Settings::Load(applied.SettingsPath(), "/default/");
    WallpaperOptions whole = LoadOptions(saved.SettingsPath(), "/default/");
    for (std::size_t c = 0; c < kWindowChanges.size(); ++c) {
      SCOPED_TRACE("start " + std::to_string(t) + ", change " + std::to_string(c));
      settings.Apply(kWindowChanges[c]);
      whole = Changed(whole, kWindowChanges[c]);
      SaveOptions(saved.SettingsPath(), whole);
      EXPECT_EQ(applied.Settings(), saved.Settings());
      EXPECT_EQ(Fields(settings.options), Fields(whole));
    }
  }
}

// Another writer changes the file between the window's reading it and the window's save: the
// window writes its own key and leaves every other as the other writer left it, taking its value.
TEST(SettingsApply, KeepsWhatAnotherWriterChanged) {
  const std::string kStart = "; mine\r\n[General]\r\nWDir=/p/\r\nWCur=/p/a.bmp\r\nWChM=0\r\n";
  // The timed rotation: a run of its own that records the next picture.
  const auto rotation = [](const ProgramDir& dir) {
    Settings other = Settings::Load(dir.SettingsPath(), "/default/");
    other.options.current_wallpaper = "/p/b.bmp";
    other.Save();
  };
  const auto hand_edit = [](std::string text) {
    return [text](const ProgramDir& dir) { dir.Write("dorvane.ini", text); };
  };
  struct Case {
    const char* name;
    std::function<void(const ProgramDir&)> other_writer;
    OptionsChange change;
    std::string expected;
    WallpaperOptions expected_options;
  };
  const std::vector<Case> cases = {
      {"rotation, then a new directory",
       rotation,
       {.wallpaper_dir = "/q/"},
       "; mine\r\n[General]\r\nWDir=/q/\r\nWCur=/p/b.bmp\r\nWChM=0\r\n",
       {"/q/", "/p/b.bmp", 0, ""}},
      {"rotation, then a method",
       rotation,
       {.choice_method = 1},
       "; mine\r\n[General]\r\nWDir=/p/\r\nWCur=/p/b.bmp\r\nWChM=1\r\n",
       {"/p/", "/p/b.bmp", 1, ""}},
      {"rotation, then a wallpaper: the window's is the last",
       rotation,
       {.current_wallpaper = "/p/c.bmp"},
       "; mine\r\n[General]\r\nWDir=/p/\r\nWCur=/p/c.bmp\r\nWChM=0\r\n",
       {"/p/", "/p/c.bmp", 0, ""}},
      {"a mask and a key added by hand",
       hand_edit("; mine\r\n[General]\r\nWDir=/p/\r\nWCur=/p/a.bmp\r\nWChM=0\r\nWMask=*.png\r\n"
                 "Mine=1\r\n"),
       {.current_wallpaper = "/p/c.bmp"},
       "; mine\r\n[General]\r\nWDir=/p/\r\nWCur=/p/c.bmp\r\nWChM=0\r\nWMask=*.png\r\nMine=1\r\n",
       {"/p/", "/p/c.bmp", 0, "*.png"}},
      {"method and directory changed by hand",
       hand_edit("; mine\r\n[General]\r\nwdir = \"/r/\"\r\nWCur=/p/a.bmp\r\nWChM=$101\r\n"),
       {.current_wallpaper = "/p/c.bmp"},
       "; mine\r\n[General]\r\nwdir = \"/r/\"\r\nWCur=/p/c.bmp\r\nWChM=$101\r\n",
       {"/r/", "/p/c.bmp", 1, ""}},
      {"a key removed by hand stays removed",
       hand_edit("; mine\r\n[General]\r\nWCur=/p/a.bmp\r\nWChM=0\r\n"),
       {.choice_method = 1},
       "; mine\r\n[General]\r\nWCur=/p/a.bmp\r\nWChM=1\r\n",
       {"/default/", "/p/a.bmp", 1, ""}},
      {"the same key changed by hand: the window's is the last",
       hand_edit("; mine\r\n[General]\r\nWDir=/p/\r\nWCur=/p/a.bmp\r\nWChM=1\r\n"),
       {.choice_method = 0},
       "; mine\r\n[General]\r\nWDir=/p/\r\nWCur=/p/a.bmp\r\nWChM=0\r\n",
       {"/p/", "/p/a.bmp", 0, ""}},
      {"the file removed",
       [](const ProgramDir& dir) { std::filesystem::remove(dir.SettingsPath()); },
       {.wallpaper_dir = "/q/"},
       "[General]\r\nWDir=/q/\r\n",
       {"/q/", "", 0, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramDir dir;
    dir.Write("dorvane.ini", kStart);
    Settings settings = Settings::Load(dir.SettingsPath(), "/default/");
    c.other_writer(dir);
    settings.Apply(c.change);
    EXPECT_EQ(dir.Settings(), c.expected);
    EXPECT_EQ(Fields(settings.options), Fields(c.expected_options));
    // The next save starts from what the file now holds: nothing of the other writer's undone.
    settings.Apply({});
    EXPECT_EQ(Fields(LoadOptions(dir.SettingsPath(), "/default/")), Fields(c.expected_options));
  }
}

// A refused or failed save changes nothing in the file; the record keeps the change.
TEST(SettingsApply, FailuresLeaveTheFile) {
  ProgramDir dir;
  const std::string start = "[General]\r\nWDir=/p/\r\nWCur=\r\nWChM=0\r\n";
  dir.Write("dorvane.ini", start);
  Settings refused = Settings::Load(dir.SettingsPath(), "");
  EXPECT_THROW(refused.Apply({.current_wallpaper = "/p/a\nb.bmp"}), IniWriteError);
  EXPECT_EQ(dir.Settings(), start);
  Settings elsewhere = Settings::Load(dir.SettingsPath(), "");
  elsewhere.path = dir.Path() + "missing" + dir.Path().back() + "dorvane.ini";
  EXPECT_THROW(elsewhere.Apply({.wallpaper_dir = "/q/"}), IniWriteError);
  EXPECT_EQ(elsewhere.options.wallpaper_dir, "/q/");
}

}  // namespace
}  // namespace dorvane
