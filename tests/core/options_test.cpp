/*
 * Tests the wallpaper settings file. LoadOptions reads the [General] section into a
 * WallpaperOptions record, falling back to defaults. SaveOptions writes a whole record back and
 * keeps every other line. Settings pairs a path with a record, and its Apply writes one
 * OptionsChange on top of whatever the file holds at that moment. Each test works in its own
 * ProgramDir, compares whole records through Fields, and checks Apply's bytes against Changed, a
 * plain model of a change followed by a whole save.
 */
#include "core/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "base/errors.h"
#include "tests/support/program_dir.h"

namespace dorvane {

// gtest finds this through argument-dependent lookup because it sits in the same namespace as
// MonitorSetting, so failing expectations print each entry as monitor=value instead of raw bytes.
void PrintTo(const MonitorSetting& setting, std::ostream* out) {
  *out << setting.monitor << "=" << setting.value;
}

namespace {

using test::ProgramDir;

// The record as a tuple, to compare whole records.
auto Fields(const WallpaperOptions& o) {
  // std::tie gives a tuple of references, so EXPECT_EQ compares these eight fields in this order
  // and prints each one on failure; any field left out of the tie goes unchecked.
  return std::tie(o.wallpaper_dir, o.current_wallpaper, o.choice_method, o.mask, o.fit,
                  o.each_monitor, o.monitor_dirs, o.monitor_current);
}

TEST(LoadOptions, MissingFileGivesDefaults) {
  ProgramDir dir;
  // With no file at all, only the given default folder is filled in; the braces set the first four
  // fields and leave the rest at their defaults.
  const WallpaperOptions options = LoadOptions(dir.SettingsPath(), "/default/");
  EXPECT_EQ(Fields(options), Fields(WallpaperOptions{"/default/", "", 0, ""}));
}

TEST(LoadOptions, MissingKeysGiveDefaultsAndEmptyValuesStayEmpty) {
  ProgramDir dir;
  // WDir is present but empty, so it stays empty instead of taking "/default/"; WChM is absent and
  // reads as 0.
  dir.Write("dorvane.ini", "[General]\r\nWDir=\r\nWCur=x\r\n");
  EXPECT_EQ(Fields(LoadOptions(dir.SettingsPath(), "/default/")),
            Fields(WallpaperOptions{"", "x", 0, ""}));
}

// One case for the stored method: the raw text after WChM= and the byte LoadOptions must give for
// it.
struct MethodCase {
  const char* text;
  uint8_t method;
};

class StoredMethodTest : public ::testing::TestWithParam<MethodCase> {};

// Worked values: 257 is 0x101 and keeps 1, -1 keeps 255, 0x102 keeps 2, $FF reads as hex 255, and
// the quotes around 7 are stripped; 4294967297 does not fit in 32 bits and gives 0 rather than its
// low byte 1.
TEST_P(StoredMethodTest, KeepsTheLowEightBits) {
  ProgramDir dir;
  dir.Write("dorvane.ini", std::string("[General]\r\nWChM=") + GetParam().text + "\r\n");
  EXPECT_EQ(LoadOptions(dir.SettingsPath(), "").choice_method, GetParam().method)
      << GetParam().text;
}

// Cases are named by index because texts such as "-1" or the quoted 7 are not valid gtest test
// names.
INSTANTIATE_TEST_SUITE_P(Values, StoredMethodTest,
                         ::testing::Values(MethodCase{"1", 1}, MethodCase{"257", 1},
                                           MethodCase{"-1", 255}, MethodCase{"0x102", 2},
                                           MethodCase{"$FF", 255}, MethodCase{"abc", 0},
                                           MethodCase{"\"7\"", 7}, MethodCase{"", 0},
                                           MethodCase{"4294967297", 0}),
                         [](const auto& test) { return std::to_string(test.index); });

// The keys of several monitors as the file holds them, hand-written ones included.
TEST(LoadOptions, ReadsTheKeysOfSeveralMonitors) {
  using Dirs = std::vector<MonitorSetting>;
  // One case per block of lines added to [General], with the fit, the per-monitor flag and the two
  // monitor lists they must yield.
  const struct {
    const char* lines;
    Fit fit;
    bool each;
    Dirs dirs;
    Dirs current;
  } cases[] = {
      {"", Fit::kDesktop, false, {}, {}},
      {"WFit=fill\r\nWEach=1\r\n", Fit::kFill, true, {}, {}},
      {"wfit = FIT \r\nweach=257\r\n", Fit::kFit, true, {}, {}},
      {"WFit=Stretch\r\nWEach=0x1\r\n", Fit::kStretch, true, {}, {}},
      {"WFit=\"CENTER\"\r\nWEach=$101\r\n", Fit::kCenter, true, {}, {}},
      {"WFit=tIlE\r\nWEach=2\r\n", Fit::kTile, false, {}, {}},
      {"WFit=span\r\nWEach=yes\r\n", Fit::kSpan, false, {}, {}},
      {"WFit=centre\r\nWEach=\r\n", Fit::kDesktop, false, {}, {}},
      {"WFit=\r\nWEach=0\r\n", Fit::kDesktop, false, {}, {}},
      {"WFit=fill span\r\n", Fit::kDesktop, false, {}, {}},
      {"WDir.HDMI-1=/a/\r\nwdir.eDP-1 = /b/\r\nWDir.hdmi-1=/c/\r\nWDir.HDMI-1=/dup/\r\n"
       "WDir.=/none/\r\nWDir.DP-2=\r\nWDir. X=/x/\r\nWCur.HDMI-1=/a/1.bmp\r\n"
       "WCUR.eDP-1=/b/2.bmp\r\n",
       Fit::kDesktop,
       false,
       {{"HDMI-1", "/a/"}, {"eDP-1", "/b/"}, {"hdmi-1", "/c/"}, {" X", "/x/"}},
       {{"HDMI-1", "/a/1.bmp"}, {"eDP-1", "/b/2.bmp"}}},
  };
  // The cases show that key names and fit names match in any case and that spaces around keys and
  // values are trimmed. WEach is on for 1, 257, 0x1 and $101 but off for 2 and "yes", and an
  // unknown fit such as centre falls back to the desktop's. Within monitor keys the name after the
  // dot keeps its case and its leading space. For a duplicate name the first line wins, and lines
  // with an empty name or value are dropped.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    ProgramDir dir;
    // The [Other] section's WFit=tile comes after the case's lines and must not be read, because
    // only [General] counts.
    dir.Write("dorvane.ini", std::string("[General]\r\nWDir=/p/\r\n") + c.lines +
                                 "[Other]\r\n"
                                 "WFit=tile\r\n");
    // WDir=/p/ always precedes the case's lines, so the expected record starts from it rather than
    // from the empty default.
    WallpaperOptions expected{"/p/", "", 0, ""};
    expected.fit = c.fit;
    expected.each_monitor = c.each;
    expected.monitor_dirs = c.dirs;
    expected.monitor_current = c.current;
    EXPECT_EQ(Fields(LoadOptions(dir.SettingsPath(), "")), Fields(expected));
  }
}

TEST(SaveOptions, WritesAFreshFileInFourLines) {
  ProgramDir dir;
  // A fresh file gets the four basic keys only; fit, per-monitor flag and monitor keys at their
  // defaults are left out.
  SaveOptions(dir.SettingsPath(), WallpaperOptions{dir.Path(), "", 0, ""});
  EXPECT_EQ(dir.Settings(), "[General]\r\nWDir=" + dir.Path() + "\r\nWCur=\r\nWChM=0\r\n");
}

TEST(SaveOptions, UpdatesHandWrittenLinesAndKeepsEverythingElse) {
  ProgramDir dir;
  dir.Write("dorvane.ini",
            "; my notes\r\n[Colours]\r\nWDir=not ours\r\n\r\n[GENERAL]\r\nwchm=257\r\n"
            "Extra=kept\r\n\r\n[Tail]\r\nk=v");
  // [GENERAL] matches in any case, but the WDir under [Colours] does not count, so wallpaper_dir
  // takes the default dir.Path().
  Settings settings{dir.SettingsPath(), LoadOptions(dir.SettingsPath(), dir.Path())};
  settings.options.current_wallpaper = "C:\\My Pictures\\a b.bmp";
  // Expected result: the existing wchm line keeps its spelling and takes 1, the value 257 loaded
  // as. The missing WDir and WCur are added after the section's last key, before its blank line.
  // The file's last line, which has no line break, stays as it was.
  settings.Save();
  EXPECT_EQ(dir.Settings(),
            "; my notes\r\n[Colours]\r\nWDir=not ours\r\n\r\n[GENERAL]\r\nwchm=1\r\n"
            "Extra=kept\r\nWDir=" +
                dir.Path() + "\r\nWCur=C:\\My Pictures\\a b.bmp\r\n\r\n[Tail]\r\nk=v");

  // Reading the saved file back gives the same record, so the appended keys are found where they
  // were put.
  EXPECT_EQ(Fields(LoadOptions(dir.SettingsPath(), "")),
            Fields(WallpaperOptions{dir.Path(), "C:\\My Pictures\\a b.bmp", 1, ""}));
}

TEST(SaveOptions, FailsWithThePathWhenTheFolderTakesNoFile) {
  ProgramDir dir;
  // dir.Path() ends in the path separator, so its last character joins the missing subfolder to
  // the file name.
  const std::string path = dir.Path() + "missing" + dir.Path().back() + "dorvane.ini";
  try {
    SaveOptions(path, WallpaperOptions{});
    // Reached only if SaveOptions returns normally; an exception of another type escapes the catch
    // and fails the test as well.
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
    "[General]\r\nWDir=/p/\r\nWCur=/p/a.bmp\r\nWChM=0\r\nwfit = Fill\r\nWEach=$1\r\n"
    "WDir.HDMI-1=/h/\r\nwdir.hdmi-1 = \"/l/\"\r\nWDir.DP-1=\r\nWDir. "
    "X=/x/\r\nWCur.HDMI-1=/h/1.bmp\r\n"
    "WCur.eDP-1=/p/b.bmp\r\n[Tail]\r\nWFit=tile\r\n",
};

// What each of the window's buttons changes.
const std::vector<OptionsChange> kWindowChanges = {
    {.wallpaper_dir = "/q/"},
    {.current_wallpaper = "/q/b.bmp"},
    {.choice_method = 1},
    {.choice_method = 0},
    {.fit = Fit::kSpan},
    {.each_monitor = true},
    {.monitor_dir = MonitorSetting{"HDMI-1", "/m/"}},
    {.monitor_dir = MonitorSetting{"hdmi-1", ""}},
    {.monitor_dir = MonitorSetting{"DP-1", "/d/"}},
    {.fit = Fit::kDesktop},
    {.each_monitor = false},
    {.monitor_dir = MonitorSetting{"HDMI-1", ""}},
};

// Applies a change to a record: each field set in the change replaces the record's field. A
// monitor folder either updates the entry whose name matches exactly, or is added at the end.
WallpaperOptions Changed(WallpaperOptions options, const OptionsChange& change) {
  if (change.wallpaper_dir) options.wallpaper_dir = *change.wallpaper_dir;
  if (change.current_wallpaper) options.current_wallpaper = *change.current_wallpaper;
  if (change.choice_method) options.choice_method = *change.choice_method;
  if (change.mask) options.mask = *change.mask;
  if (change.fit) options.fit = *change.fit;
  if (change.each_monitor) options.each_monitor = *change.each_monitor;
  if (change.monitor_dir) {
    auto& dirs = options.monitor_dirs;
    const std::string& name = change.monitor_dir->monitor;
    auto it =
        std::find_if(dirs.begin(), dirs.end(), [&](const auto& d) { return d.monitor == name; });
    if (it == dirs.end()) {
      dirs.push_back(*change.monitor_dir);
    } else {
      it->value = change.monitor_dir->value;
    }
    // Empty folders are dropped after the merge, so an empty value removes a monitor. Example:
    // {"hdmi-1",""} after {"HDMI-1","/m/"} finds no match because case differs, is appended, and
    // is at once erased, leaving the list as it was.
    std::erase_if(dirs, [](const MonitorSetting& d) { return d.value.empty(); });
  }
  return options;
}

// With nobody else writing, a change leaves the file byte for byte as saving the whole record
// does, for a run of changes too.
TEST(SettingsApply, AloneWritesWhatAWholeSaveWrites) {
  // Each start text is written into two separate folders, so Apply and the whole save each work on
  // their own copy of the same bytes.
  for (std::size_t t = 0; t < kStartTexts.size(); ++t) {
    ProgramDir applied;
    ProgramDir saved;
    // An empty start text stands for no file at all.
    if (!kStartTexts[t].empty()) {
      applied.Write("dorvane.ini", kStartTexts[t]);
      saved.Write("dorvane.ini", kStartTexts[t]);
    }
    Settings settings = Settings::Load(applied.SettingsPath(), "/default/");
    WallpaperOptions whole = LoadOptions(saved.SettingsPath(), "/default/");
    // The changes build on one another in order, so later ones meet the keys and spellings the
    // earlier ones left.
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
    // A second Settings read from the same file plays the other writer; its Save lands between the
    // window's load and its Apply.
    Settings other = Settings::Load(dir.SettingsPath(), "/default/");
    other.options.current_wallpaper = "/p/b.bmp";
    other.Save();
  };
  // Returns a writer that replaces the whole file with the given text, as an edit by hand does.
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
  // Expected results: the window writes only the key its change names. Every other key keeps the
  // other writer's spelling and value, such as wdir = "/r/" read as /r/ or $101 read as 1. A key
  // removed by hand leaves the record at its default. With the file gone, only [General] and the
  // changed key are written.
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
    // The order matters: the window loads first, the other writer then changes the file, and only
    // then does Apply run.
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
  // A picture path with a line break could not stay on one line, so it is refused with
  // IniWriteError before the file is touched.
  EXPECT_THROW(refused.Apply({.current_wallpaper = "/p/a\nb.bmp"}), IniWriteError);
  EXPECT_EQ(dir.Settings(), start);
  Settings elsewhere = Settings::Load(dir.SettingsPath(), "");
  // Pointing the path at a missing folder makes the write fail; the record keeps /q/ even though
  // the file could not.
  elsewhere.path = dir.Path() + "missing" + dir.Path().back() + "dorvane.ini";
  EXPECT_THROW(elsewhere.Apply({.wallpaper_dir = "/q/"}), IniWriteError);
  EXPECT_EQ(elsewhere.options.wallpaper_dir, "/q/");
}

// What the window's choices of placement write: a key only where the file means another value,
// in the file's own spelling where it has the key, and every other byte as it was.
TEST(SettingsApply, WritesTheKeysOfSeveralMonitorsOnlyWhenChosen) {
  // The three basic keys every case starts with; the case's lines follow them, and a [Tail]
  // section closes the file.
  const std::string kThree = "[General]\r\nWDir=/p/\r\nWCur=\r\nWChM=0\r\n";
  const struct {
    const char* what;
    std::string lines;  // after the three keys
    OptionsChange change;
    std::string expected_lines;
  } cases[] = {
      {"another key leaves them out", "", {.choice_method = 0}, ""},
      {"the desktop's placement chosen", "", {.fit = Fit::kDesktop}, ""},
      {"a picture for all chosen", "", {.each_monitor = false}, ""},
      {"no folder of its own chosen", "", {.monitor_dir = MonitorSetting{"HDMI-1", ""}}, ""},
      {"a fit", "", {.fit = Fit::kSpan}, "WFit=span\r\n"},
      {"a picture per monitor", "", {.each_monitor = true}, "WEach=1\r\n"},
      {"a monitor's folder",
       "",
       {.monitor_dir = MonitorSetting{"HDMI-1", "/m/"}},
       "WDir.HDMI-1=/m/\r\n"},
      {"the same fit in other letters",
       "wfit = FILL \r\n",
       {.fit = Fit::kFill},
       "wfit = FILL \r\n"},
      {"on, as another number says it",
       "WEach=0x101\r\n",
       {.each_monitor = true},
       "WEach=0x101\r\n"},
      {"the same folder in quotes",
       "WDir.A = \"/a/\"\r\n",
       {.monitor_dir = MonitorSetting{"A", "/a/"}},
       "WDir.A = \"/a/\"\r\n"},
      {"the desktop's placement again", "WFit=Fill\r\n", {.fit = Fit::kDesktop}, "WFit=\r\n"},
      {"off again", "WEach=1\r\n", {.each_monitor = false}, "WEach=0\r\n"},
      {"a folder taken back",
       "WDir.A=/a/\r\n",
       {.monitor_dir = MonitorSetting{"A", ""}},
       "WDir.A=\r\n"},
      {"names in another case are other monitors",
       "wdir.HDMI-1 = /m/\r\n",
       {.monitor_dir = MonitorSetting{"hdmi-1", "/n/"}},
       "wdir.HDMI-1 = /m/\r\nWDir.hdmi-1=/n/\r\n"},
      {"an unknown fit is kept until another is chosen",
       "WFit=sideways\r\nWEach=yes\r\n",
       {.choice_method = 1},
       "WFit=sideways\r\nWEach=yes\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramDir dir;
    dir.Write("dorvane.ini", kThree + c.lines + "[Tail]\r\nk=v\r\n");
    Settings settings = Settings::Load(dir.SettingsPath(), "");
    settings.Apply(c.change);
    // Only a change that sets method 1 rewrites WChM; any other case leaves WChM=0 as written.
    const std::string method = c.change.choice_method == 1 ? "WChM=1" : "WChM=0";
    // Rules shown by the cases: a key is written only when the file means another value. A default
    // value goes into an existing line as WFit=, WEach=0 or WDir.A= rather than removing it. An
    // equal value in other letters, numbers or quotes keeps its line. A monitor name in another
    // case becomes a new line.
    EXPECT_EQ(dir.Settings(), "[General]\r\nWDir=/p/\r\nWCur=\r\n" + method + "\r\n" +
                                  c.expected_lines + "[Tail]\r\nk=v\r\n");
    // A whole save of what the window now holds writes nothing more.
    const std::string applied = dir.Settings();
    // Saving the whole record right after Apply must write nothing more, so Apply and Save agree
    // on every key.
    settings.Save();
    EXPECT_EQ(dir.Settings(), applied);
  }
}

// The pictures of the monitors are written in the record's order, which tells the next rotation
// which picture came last: the same monitors in the same order keep their lines, any other order
// or set of monitors writes them anew after the other keys.
TEST(SaveOptions, WritesThePicturesOfTheMonitorsInTheRecordsOrder) {
  // Four basic keys that every case keeps unchanged; only the WCur.<monitor> lines after them
  // vary.
  const std::string kHead = "[General]\r\nWDir=/p/\r\nWCur=/p/a.bmp\r\nWChM=0\r\n";
  const struct {
    const char* what;
    std::string lines;
    std::vector<MonitorSetting> current;
    std::string expected_lines;
  } cases[] = {
      {"none", "", {}, ""},
      {"first run of a picture per monitor",
       "",
       {{"A", "/p/a.bmp"}, {"B", "/p/b.bmp"}},
       "WCur.A=/p/a.bmp\r\nWCur.B=/p/b.bmp\r\n"},
      {"same monitors, new pictures",
       "wcur.A = /p/y.bmp\r\nX=1\r\nWCur.B=/p/b.bmp\r\n",
       {{"A", "/p/a.bmp"}, {"B", "/p/b.bmp"}},
       "wcur.A=/p/a.bmp\r\nX=1\r\nWCur.B=/p/b.bmp\r\n"},
      {"monitors reordered",
       "WCur.B=/p/b.bmp\r\nX=1\r\nWCur.A=/p/a.bmp\r\n",
       {{"A", "/p/a.bmp"}, {"B", "/p/b.bmp"}},
       "X=1\r\nWCur.A=/p/a.bmp\r\nWCur.B=/p/b.bmp\r\n"},
      {"a monitor removed",
       "WCur.A=/p/a.bmp\r\nWCur.B=/p/b.bmp\r\nWCur.C=/p/c.bmp\r\n",
       {{"A", "/p/d.bmp"}, {"C", "/p/e.bmp"}},
       "WCur.A=/p/d.bmp\r\nWCur.C=/p/e.bmp\r\n"},
      {"one picture for all again", "WCur.A=/p/a.bmp\r\nX=1\r\nWCur.B=/p/b.bmp\r\n", {}, "X=1\r\n"},
      {"empty values count as none",
       "WCur.A=\r\nWCur.B=/p/b.bmp\r\n",
       {{"B", "/p/b.bmp"}},
       "WCur.A=\r\nWCur.B=/p/b.bmp\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramDir dir;
    // The monitors' pictures are judged as a whole list. When the same names come in the same
    // order, each line keeps its key spelling and takes the new value. When the order or the set
    // differs, the old lines go and new ones are added after the other keys. A line with an empty
    // value counts as no monitor, so WCur.A= stays untouched.
    dir.Write("dorvane.ini", kHead + c.lines);
    Settings settings = Settings::Load(dir.SettingsPath(), "");
    settings.options.monitor_current = c.current;
    settings.Save();
    EXPECT_EQ(dir.Settings(), kHead + c.expected_lines);
    // Reading the file back gives the same list in the same order, which is the order the next
    // rotation relies on.
    EXPECT_EQ(LoadOptions(dir.SettingsPath(), "").monitor_current, c.current);
  }
}

// Another writer's keys of the monitors stay as it left them, each monitor's folder judged on its
// own and the monitors' pictures as a whole.
TEST(SettingsApply, KeepsTheMonitorKeysAnotherWriterChanged) {
  // The window's view of the file before the other writer changes it.
  const std::string kStart =
      "[General]\r\nWDir=/p/\r\nWCur=/p/a.bmp\r\nWChM=0\r\nWFit=fill\r\nWDir.A=/a/\r\n";
  const struct {
    const char* what;
    std::string other;  // what the file holds once the other writer is done
    OptionsChange change;
    std::string expected;
  } cases[] = {
      {"a fit by hand, then a picture per monitor",
       "[General]\r\nWDir=/p/\r\nWCur=/p/a.bmp\r\nWChM=0\r\nWFit=tile\r\nWDir.A=/a/\r\n",
       {.each_monitor = true},
       "[General]\r\nWDir=/p/\r\nWCur=/p/a.bmp\r\nWChM=0\r\nWFit=tile\r\nWDir.A=/a/\r\n"
       "WEach=1\r\n"},
      {"folders by hand, then the window's folder of one",
       "[General]\r\nWDir=/p/\r\nWCur=/p/a.bmp\r\nWChM=0\r\nWFit=fill\r\nWDir.A=/x/\r\n"
       "WDir.B=/b/\r\n",
       {.monitor_dir = MonitorSetting{"A", "/w/"}},
       "[General]\r\nWDir=/p/\r\nWCur=/p/a.bmp\r\nWChM=0\r\nWFit=fill\r\nWDir.A=/w/\r\n"
       "WDir.B=/b/\r\n"},
      {"a folder removed by hand stays removed",
       "[General]\r\nWDir=/p/\r\nWCur=/p/a.bmp\r\nWChM=0\r\nWFit=fill\r\n",
       {.monitor_dir = MonitorSetting{"B", "/b/"}},
       "[General]\r\nWDir=/p/\r\nWCur=/p/a.bmp\r\nWChM=0\r\nWFit=fill\r\nWDir.B=/b/\r\n"},
      {"a rotation per monitor, then a fit",
       "[General]\r\nWDir=/p/\r\nWCur=/a/1.bmp\r\nWChM=0\r\nWFit=fill\r\nWDir.A=/a/\r\n"
       "WCur.A=/a/1.bmp\r\nWCur.B=/p/c.bmp\r\n",
       {.fit = Fit::kCenter},
       "[General]\r\nWDir=/p/\r\nWCur=/a/1.bmp\r\nWChM=0\r\nWFit=center\r\nWDir.A=/a/\r\n"
       "WCur.A=/a/1.bmp\r\nWCur.B=/p/c.bmp\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramDir dir;
    dir.Write("dorvane.ini", kStart);
    Settings settings = Settings::Load(dir.SettingsPath(), "/default/");
    // The other writer replaces the file between the window's load and its Apply.
    dir.Write("dorvane.ini", c.other);
    settings.Apply(c.change);
    EXPECT_EQ(dir.Settings(), c.expected);
    // Whatever was merged, the record in memory must equal a fresh read of the file.
    EXPECT_EQ(Fields(settings.options), Fields(LoadOptions(dir.SettingsPath(), "/default/")));
  }
}

// A folder with a line break, or a monitor name no key can hold, is refused before anything is
// written.
TEST(SettingsApply, RefusesMonitorKeysTheFileCannotHold) {
  const std::string start = "[General]\r\nWDir=/p/\r\nWCur=\r\nWChM=0\r\n";
  // A line break in a folder, an empty name, an '=' in a name, a trailing space, or a carriage
  // return in a name each make a key the file cannot hold or read back. Reading trims spaces
  // before '=', so "A " would come back as "A".
  for (const MonitorSetting& bad :
       {MonitorSetting{"A", "/a\n[Evil]\r\n"}, MonitorSetting{"", "/a/"},
        MonitorSetting{"A=B", "/a/"}, MonitorSetting{"A ", "/a/"}, MonitorSetting{"A\rB", "/a/"}}) {
    SCOPED_TRACE(bad.monitor);
    ProgramDir dir;
    dir.Write("dorvane.ini", start);
    Settings settings = Settings::Load(dir.SettingsPath(), "");
    // Refused through Apply, with the file byte for byte as before.
    EXPECT_THROW(settings.Apply({.monitor_dir = bad}), IniWriteError);
    EXPECT_EQ(dir.Settings(), start);
    // After the refused Apply the record still holds the bad folder; clearing it makes the next
    // throw come from monitor_current alone.
    settings.options.monitor_dirs.clear();
    settings.options.monitor_current = {bad};
    EXPECT_THROW(settings.Save(), IniWriteError);
    EXPECT_EQ(dir.Settings(), start);
  }
}

}  // namespace
}  // namespace dorvane
