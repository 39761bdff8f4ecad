#include "core/monitor_rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "base/path.h"
#include "core/options.h"
#include "core/random.h"
#include "core/rotation.h"
#include "core/rotation_state.h"
#include "tests/support/program_dir.h"
#include "tests/support/recording_shell.h"
#ifndef _WIN32
#include "tests/support/child_process.h"
#endif

namespace dorvane::shell {

void PrintTo(const WallpaperLayout::Placed& placed, std::ostream* out) {
  *out << (placed.monitor.empty() ? "(all)" : placed.monitor) << ": " << placed.path;
}

}  // namespace dorvane::shell

namespace dorvane {
namespace {

constexpr char kSep = kPathSeparator;
using Placed = shell::WallpaperLayout::Placed;

// Monitors side by side, left to right in the order given, each 1000 wide.
std::vector<shell::Monitor> Monitors(const std::vector<std::string>& names) {
  std::vector<shell::Monitor> monitors;
  for (const std::string& name : names) {
    const int left = static_cast<int>(monitors.size()) * 1000;
    monitors.push_back({name, {left, 0, 1000, 800}, {1000, 800}});
  }
  return monitors;
}

// A program folder with picture folders; every run of the rotation reads the settings file anew,
// as the timed runs of the program do.
class MonitorRotationTest : public ::testing::Test {
 protected:
  MonitorRotationTest() {
    Settings settings{program_.SettingsPath(), {}};
    settings.options.wallpaper_dir = Folder("walls", {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"});
    settings.Save();
  }

  // A folder below the program folder holding the given pictures; its path ends in the separator.
  std::string Folder(const std::string& name, std::initializer_list<const char*> pictures) {
    const std::string dir = program_.MakeDir(name) + kSep;
    for (const char* picture : pictures) program_.Write(name + kSep + picture);
    return dir;
  }
  std::string Wall(const std::string& name) const {
    return program_.Path() + "walls" + kSep + name;
  }

  // Changes the settings file as the main window would.
  void Choose(const OptionsChange& change) {
    Settings settings = Settings::Load(program_.SettingsPath(), "");
    settings.Apply(change);
  }

  // One run of the program's rotation on the monitors given; the pictures it placed.
  std::vector<Placed> Rotate(const std::vector<std::string>& monitors) {
    shell_.monitors = Monitors(monitors);
    shell_.layouts.clear();
    shell_.wallpapers.clear();
    Settings settings = Settings::Load(program_.SettingsPath(), "");
    last_result_ = AutoChangeWallpaper(settings, random_);
    if (shell_.layouts.size() != 1) return {};
    return shell_.layouts.back().pictures;
  }

  WallpaperOptions Stored() const { return LoadOptions(program_.SettingsPath(), ""); }

  test::ProgramDir program_;
  test::RecordingShell shell_;
  RandomGenerator random_;
  std::string last_result_;
};

// Serial runs over five pictures a to e while monitors come, go and change places: the monitors
// take consecutive pictures left to right, going on after the last one the run before showed.
TEST_F(MonitorRotationTest, SerialPicturesFollowOnAcrossRunsAndMonitorChanges) {
  Choose({.fit = Fit::kFill, .each_monitor = true});
  const struct {
    const char* what;
    std::vector<std::string> monitors;
    std::vector<const char*> shown;
  } runs[] = {
      {"first run", {"L", "R"}, {"a.bmp", "b.bmp"}},
      {"the next run", {"L", "R"}, {"c.bmp", "d.bmp"}},
      {"a monitor added between, the end wraps", {"L", "M", "R"}, {"e.bmp", "a.bmp", "b.bmp"}},
      {"the last monitor removed", {"L", "M"}, {"c.bmp", "d.bmp"}},
      {"places changed, one come back", {"R", "L"}, {"e.bmp", "a.bmp"}},
      {"more monitors than pictures",
       {"1", "2", "3", "4", "5", "6"},
       {"b.bmp", "c.bmp", "d.bmp", "e.bmp", "a.bmp", "b.bmp"}},
      {"after the repeats", {"L", "R"}, {"c.bmp", "d.bmp"}},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.what);
    std::vector<Placed> expected;
    for (std::size_t i = 0; i < run.monitors.size(); ++i) {
      expected.push_back({run.monitors[i], Wall(run.shown[i])});
    }
    EXPECT_EQ(Rotate(run.monitors), expected);
    EXPECT_EQ(last_result_, "");
    EXPECT_EQ(shell_.layouts.back().fit, Fit::kFill);
    EXPECT_TRUE(shell_.wallpapers.empty());
    // WCur is the first monitor's; WCur.NAME names exactly the monitors of this run, in order.
    const WallpaperOptions stored = Stored();
    EXPECT_EQ(stored.current_wallpaper, Wall(run.shown[0]));
    std::vector<MonitorSetting> recorded;
    for (const Placed& placed : expected) recorded.push_back({placed.monitor, placed.path});
    EXPECT_EQ(stored.monitor_current, recorded);
  }
}

// A monitor that names a folder of its own takes its pictures from there, WDir.NAME matching the
// monitor's name exactly; the others share WDir. Without WEach the run is one of a picture per
// monitor only when such a monitor is there.
TEST_F(MonitorRotationTest, MonitorsNamedInTheSettingsTakeFromTheirOwnFolder) {
  const std::string right = Folder("right", {"r1.bmp", "r2.bmp"});
  Choose({.monitor_dir = MonitorSetting{"R", right}});
  EXPECT_EQ(
      Rotate({"L", "M", "R"}),
      (std::vector<Placed>{{"L", Wall("a.bmp")}, {"M", Wall("b.bmp")}, {"R", right + "r1.bmp"}}));
  EXPECT_EQ(
      Rotate({"R", "L", "M"}),
      (std::vector<Placed>{{"R", right + "r2.bmp"}, {"L", Wall("c.bmp")}, {"M", Wall("d.bmp")}}));
  EXPECT_EQ(Stored().current_wallpaper, right + "r2.bmp");
  EXPECT_EQ(shell_.layouts.back().fit, Fit::kDesktop);

  // A folder of its own that holds no picture leaves the monitor with those of WDir.
  Choose({.monitor_dir = MonitorSetting{"R", program_.Path() + "nowhere"}});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Rotate({"L", "R"}), (std::vector<Placed>{{"L", Wall("e.bmp")}, {"R", Wall("a.bmp")}}));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("no pictures for R in "),
            std::string::npos);

  // No monitor of that name (the name differs in case): one picture for all, as without the keys.
  Choose({.monitor_dir = MonitorSetting{"R", right}});
  EXPECT_EQ(Rotate({"L", "r"}), std::vector<Placed>{});
  EXPECT_EQ(shell_.wallpapers, std::vector<std::string>{Wall("b.bmp")});
  EXPECT_EQ(Stored().monitor_current, std::vector<MonitorSetting>{});
}

// The random method gives the monitors different pictures while the folder has enough, and draws
// again from all of them once each was drawn.
TEST_F(MonitorRotationTest, RandomPicturesDifferWhileTheFolderHasEnough) {
  Choose({.choice_method = kChoiceRandom, .each_monitor = true});
  random_.Seed(3);
  std::set<std::string> first_monitor;
  for (int run = 0; run < 30; ++run) {
    const std::vector<Placed> placed = Rotate({"A", "B", "C", "D"});
    ASSERT_EQ(placed.size(), 4u);
    std::set<std::string> pictures;
    for (const Placed& p : placed) pictures.insert(p.path);
    EXPECT_EQ(pictures.size(), 4u);
    first_monitor.insert(placed.front().path);
  }
  EXPECT_EQ(first_monitor.size(), 5u);  // every picture comes to each monitor in time

  // Seven monitors over five pictures: all five shown, two of them twice.
  for (int run = 0; run < 10; ++run) {
    const std::vector<Placed> placed = Rotate({"1", "2", "3", "4", "5", "6", "7"});
    ASSERT_EQ(placed.size(), 7u);
    std::set<std::string> pictures;
    for (const Placed& p : placed) pictures.insert(p.path);
    EXPECT_EQ(pictures.size(), 5u);
  }
}

// Where one picture serves every monitor, the run is today's, with the fit when one is chosen:
// no monitor reported, a single one, or span, which lays one picture across them all.
TEST_F(MonitorRotationTest, OnePictureForAllWhereThereIsNoChoicePerMonitor) {
  const struct {
    const char* what;
    OptionsChange change;
    std::vector<std::string> monitors;
    std::vector<std::string> wallpapers;  // handed to SetDesktopWallpaper
    std::vector<Placed> placed;           // the layout's, with `fit`
    Fit fit;
  } cases[] = {
      {"no keys",
       {.fit = Fit::kDesktop, .each_monitor = false},
       {"L", "R"},
       {"a.bmp"},
       {},
       Fit::kDesktop},
      {"a fit",
       {.fit = Fit::kCenter, .each_monitor = false},
       {"L", "R"},
       {},
       {{"", "b.bmp"}},
       Fit::kCenter},
      {"each, no monitors",
       {.fit = Fit::kDesktop, .each_monitor = true},
       {},
       {"c.bmp"},
       {},
       Fit::kDesktop},
      {"each, one monitor",
       {.fit = Fit::kTile, .each_monitor = true},
       {"L"},
       {},
       {{"", "d.bmp"}},
       Fit::kTile},
      {"each, span",
       {.fit = Fit::kSpan, .each_monitor = true},
       {"L", "R"},
       {},
       {{"", "e.bmp"}},
       Fit::kSpan},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Choose(c.change);
    shell_.monitors = Monitors(c.monitors);
    shell_.layouts.clear();
    shell_.wallpapers.clear();
    Settings settings = Settings::Load(program_.SettingsPath(), "");
    EXPECT_EQ(AutoChangeWallpaper(settings, random_), "");
    std::vector<std::string> wallpapers;
    for (const std::string& name : c.wallpapers) wallpapers.push_back(Wall(name));
    EXPECT_EQ(shell_.wallpapers, wallpapers);
    if (c.placed.empty()) {
      EXPECT_TRUE(shell_.layouts.empty());
    } else {
      ASSERT_EQ(shell_.layouts.size(), 1u);
      EXPECT_EQ(shell_.layouts[0].fit, c.fit);
      EXPECT_EQ(shell_.layouts[0].pictures, (std::vector<Placed>{{"", Wall(c.placed[0].path)}}));
    }
  }
  // The first run, with none of these keys chosen, wrote none of them.
  EXPECT_EQ(program_.Settings().find("WCur."), std::string::npos);
}

// A run of one picture for all (a monitor unplugged) goes on after the last picture of a run per
// monitor and takes the monitors' keys away; the next run per monitor goes on after its picture.
TEST_F(MonitorRotationTest, OnePictureForAllBetweenRunsPerMonitor) {
  Choose({.each_monitor = true});
  EXPECT_EQ(Rotate({"L", "R"}), (std::vector<Placed>{{"L", Wall("a.bmp")}, {"R", Wall("b.bmp")}}));
  EXPECT_EQ(Rotate({"L"}), std::vector<Placed>{});
  EXPECT_EQ(shell_.wallpapers, std::vector<std::string>{Wall("c.bmp")});
  EXPECT_EQ(program_.Settings().find("WCur."), std::string::npos);
  EXPECT_EQ(Rotate({"L", "R"}), (std::vector<Placed>{{"L", Wall("d.bmp")}, {"R", Wall("e.bmp")}}));
}

// A layout the desktop refused is reported with its pictures, and nothing is recorded.
TEST_F(MonitorRotationTest, ARefusedLayoutIsReportedAndRecordsNothing) {
  Choose({.each_monitor = true});
  const std::string before = program_.Settings();
  shell_.wallpaper_failure =
      Failure{"show the wallpapers", "sway: no output L", FailureKind::kUnavailable};
  EXPECT_EQ(Rotate({"L", "R"}), (std::vector<Placed>{{"L", Wall("a.bmp")}, {"R", Wall("b.bmp")}}));
  EXPECT_EQ(last_result_, "Unable to set the wallpaper L=" + Wall("a.bmp") +
                              ", R=" + Wall("b.bmp") + ": sway: no output L");
  EXPECT_EQ(program_.Settings(), before);
  EXPECT_EQ(Stored().current_wallpaper, "");
}

// A monitor whose name no key can hold, or a name given twice, still gets its picture; the record
// names each monitor it can once.
TEST_F(MonitorRotationTest, NamesNoKeyCanHoldAreShownButNotRecorded) {
  Choose({.each_monitor = true});
  EXPECT_EQ(Rotate({"L", "A=B", "L", "R "}), (std::vector<Placed>{{"L", Wall("a.bmp")},
                                                                  {"A=B", Wall("b.bmp")},
                                                                  {"L", Wall("c.bmp")},
                                                                  {"R ", Wall("d.bmp")}}));
  EXPECT_EQ(Stored().monitor_current, (std::vector<MonitorSetting>{{"L", Wall("a.bmp")}}));
}

// Hidden pictures never reach a monitor, whichever method chooses; with every picture hidden the
// run says so and changes nothing.
TEST_F(MonitorRotationTest, HiddenPicturesAreNeverChosen) {
  auto hide = [this](std::initializer_list<const char*> names) {
    RotationState state;
    for (const char* name : names) state.hidden.push_back(Wall(name));
    return bool(SaveRotationState(program_.SettingsPath(), state));
  };
  for (const uint8_t method : {kChoiceSerial, kChoiceRandom}) {
    SCOPED_TRACE(static_cast<int>(method));
    Choose({.choice_method = method, .each_monitor = true});
    ASSERT_TRUE(hide({"b.bmp", "d.bmp"}));
    for (int run = 0; run < 6; ++run) {
      const std::vector<Placed> placed = Rotate({"L", "R"});
      ASSERT_EQ(placed.size(), 2u);
      for (const Placed& p : placed) {
        EXPECT_NE(p.path, Wall("b.bmp"));
        EXPECT_NE(p.path, Wall("d.bmp"));
      }
      EXPECT_NE(placed[0].path, placed[1].path);
    }
  }
  ASSERT_TRUE(hide({"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"}));
  const std::string before = program_.Settings();
  EXPECT_EQ(Rotate({"L", "R"}), std::vector<Placed>{});
  EXPECT_EQ(last_result_, kAllHiddenText);
  EXPECT_EQ(program_.Settings(), before);
}

TEST_F(MonitorRotationTest, NoPicturesAnywhereIsTheUsualError) {
  Choose({.wallpaper_dir = program_.Path() + "nowhere", .each_monitor = true});
  const std::string before = program_.Settings();
  EXPECT_EQ(Rotate({"L", "R"}), std::vector<Placed>{});
  EXPECT_EQ(last_result_, kNoWallpapersText);
  EXPECT_TRUE(shell_.layouts.empty());
  EXPECT_EQ(program_.Settings(), before);
}

// Pictures that cannot be read are passed over, each once, with the usual line on standard error;
// the monitors take the next ones, and the desktop gets each as the check found it.
class MonitorPassOverTest : public MonitorRotationTest {
 protected:
#ifdef _WIN32
  // A file another program holds open without sharing it cannot be read.
  void MakeUnreadable(const std::string& path) {
    const HANDLE held = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << path;
    held_.push_back(held);
  }
  ~MonitorPassOverTest() override {
    for (const HANDLE held : held_) ::CloseHandle(held);
  }
  // The run's pictures, one a line, then what went to standard error.
  std::string RunReport(const std::vector<std::string>& monitors) {
    ::testing::internal::CaptureStderr();
    std::string report;
    for (const Placed& placed : Rotate(monitors))
      report += placed.monitor + " " + placed.path + "\n";
    return report + ::testing::internal::GetCapturedStderr();
  }
  std::vector<HANDLE> held_;
#else
  void MakeUnreadable(const std::string& path) {
    ASSERT_EQ(::chmod(path.c_str(), 0), 0) << path;
  }
  // Root reads every file, so the run is made as nobody then, in a child process.
  std::string RunReport(const std::vector<std::string>& monitors) {
    const bool as_root = ::geteuid() == 0;
    if (as_root && ::chown(program_.Path().c_str(), 65534, 65534) != 0) return "(no chown)";
    if (as_root && ::chown(program_.SettingsPath().c_str(), 65534, 65534) != 0) return "(no chown)";
    const test::ChildOutcome child = test::RunInChild([&](std::string& text) {
      if (as_root && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                      ::setresuid(65534, 65534, 65534) != 0)) {
        return 3;
      }
      ::testing::internal::CaptureStderr();
      for (const Placed& placed : Rotate(monitors))
        text += placed.monitor + " " + placed.path + "\n";
      text += ::testing::internal::GetCapturedStderr();
      return 0;
    });
    if (!WIFEXITED(child.status) || WEXITSTATUS(child.status) != 0) return "(child failed)";
    return child.text;
  }
#endif
};

TEST_F(MonitorPassOverTest, UnreadablePicturesArePassedOverOnce) {
  Choose({.each_monitor = true});
  MakeUnreadable(Wall("b.bmp"));
  MakeUnreadable(Wall("c.bmp"));
  EXPECT_EQ(RunReport({"L", "M", "R"}),
            "L " + Wall("a.bmp") + "\nM " + Wall("d.bmp") + "\nR " + Wall("e.bmp") + "\n" +
                "dorvane: passed over: Can't find : " + Wall("b.bmp") + "\n" +
                "dorvane: passed over: Can't find : " + Wall("c.bmp") + "\n");
  // More monitors than pictures that can be read: the readable ones again, no line twice.
  EXPECT_EQ(RunReport({"1", "2", "3", "4"}),
            "1 " + Wall("a.bmp") + "\n2 " + Wall("d.bmp") + "\n3 " + Wall("e.bmp") + "\n4 " +
                Wall("a.bmp") + "\n" + "dorvane: passed over: Can't find : " + Wall("b.bmp") +
                "\n" + "dorvane: passed over: Can't find : " + Wall("c.bmp") + "\n");
}

}  // namespace
}  // namespace dorvane
