#include "core/rotation_actions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/path.h"
#include "core/options.h"
#include "core/rotation.h"
#include "core/rotation_state.h"
#include "core/wallpaper.h"
#include "tests/support/program_dir.h"
#include "tests/support/recording_shell.h"

namespace dorvane {
namespace {

constexpr char kSep = kPathSeparator;

// A program folder with the pictures a.bmp to e.bmp; every run reads the state file anew, as
// separate runs of the program do.
class RotationActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    walls_ = program_.MakeDir("walls") + kSep;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"}) {
      program_.Write(std::string("walls") + kSep + name);
    }
    settings_.options.wallpaper_dir = walls_;
    random_.Seed(3);
  }
  std::string Wall(const std::string& name) const { return walls_ + name; }
  std::string Rotate() { return NextWallpaper(settings_, random_); }
  const std::string& Current() const { return settings_.options.current_wallpaper; }
  // Runs the rotation `runs` times and counts what it showed.
  std::map<std::string, int> Shown(int runs) {
    std::map<std::string, int> shown;
    for (int run = 0; run < runs; ++run) {
      EXPECT_EQ(Rotate(), "");
      ++shown[Current()];
    }
    return shown;
  }

  test::ProgramDir program_;
  test::RecordingShell shell_;
  std::string walls_;
  Settings settings_{program_.SettingsPath(), {}};
  RandomGenerator random_;
};

TEST_F(RotationActionsTest, ShuffleShowsEachPictureOnceBeforeAnyRepeats) {
  settings_.options.choice_method = kChoiceRandom;
  settings_.options.no_repeat = true;
  for (uint32_t seed = 0; seed < 20; ++seed) {
    SCOPED_TRACE(seed);
    random_.Seed(seed);
    std::vector<std::string> order;
    for (int run = 0; run < 10; ++run) {
      ASSERT_EQ(Rotate(), "");
      order.push_back(Current());
    }
    for (int round = 0; round < 2; ++round) {
      const std::set<std::string> seen(order.begin() + round * 5, order.begin() + round * 5 + 5);
      EXPECT_EQ(seen.size(), 5u);
    }
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]);
  }
  EXPECT_NE(program_.Settings().find("WNoRepeat=1"), std::string::npos);
}

// AUTO alone adds nothing to the program folder: no key, no state file, until --next (or the
// shuffle, back or hide) starts the state file; from then on AUTO keeps the history too.
TEST_F(RotationActionsTest, PlainAutoRunsLeaveNoTrace) {
  settings_.options.choice_method = kChoiceRandom;
  ASSERT_EQ(AutoChangeWallpaper(settings_, random_), "");
  EXPECT_EQ(program_.Settings().find("WNoRepeat"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(RotationStatePath(settings_.path)));
  ASSERT_EQ(Rotate(), "");
  ASSERT_EQ(AutoChangeWallpaper(settings_, random_), "");
  EXPECT_EQ(LoadRotationState(settings_.path).history.size(), 2u);
}

TEST_F(RotationActionsTest, PreviousGoesBackThroughTheHistory) {
  EXPECT_EQ(GoBack(settings_), kNoEarlierText);
  for (int run = 0; run < 3; ++run) ASSERT_EQ(Rotate(), "");
  ASSERT_EQ(Current(), Wall("c.bmp"));
  EXPECT_EQ(GoBack(settings_), "");
  EXPECT_EQ(Current(), Wall("b.bmp"));
  EXPECT_NE(program_.Settings().find("WCur=" + Wall("b.bmp")), std::string::npos);
  EXPECT_EQ(shell_.wallpapers.back(), Wall("b.bmp"));
  EXPECT_EQ(GoBack(settings_), "");
  EXPECT_EQ(Current(), Wall("a.bmp"));
  EXPECT_EQ(GoBack(settings_), kNoEarlierText);
  EXPECT_EQ(Current(), Wall("a.bmp"));
  // The serial rotation goes on after the picture gone back to.
  EXPECT_EQ(Rotate(), "");
  EXPECT_EQ(Current(), Wall("b.bmp"));
}

TEST_F(RotationActionsTest, PreviousPassesOverPicturesGoneOrHidden) {
  for (int run = 0; run < 4; ++run) ASSERT_EQ(Rotate(), "");
  ASSERT_EQ(Current(), Wall("d.bmp"));
  std::remove(Wall("c.bmp").c_str());
  ASSERT_EQ(Unhide(settings_.path, ""), "");
  RotationState state = LoadRotationState(settings_.path);
  state.hidden.push_back(Wall("b.bmp"));
  ASSERT_TRUE(SaveRotationState(settings_.path, state));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(GoBack(settings_), "");
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Current(), Wall("a.bmp"));
}

// The history keeps the last 50 pictures the rotation showed.
TEST_F(RotationActionsTest, TheHistoryIsKeptBesideTheSettings) {
  for (int run = 0; run < 60; ++run) ASSERT_EQ(Rotate(), "");
  const RotationState state = LoadRotationState(settings_.path);
  ASSERT_EQ(state.history.size(), kHistoryLength);
  EXPECT_EQ(state.history.back(), Current());
}

TEST_F(RotationActionsTest, HideKeepsAPictureOutOfTheRotation) {
  EXPECT_EQ(HideCurrent(settings_, random_), kNothingToHideText);
  ASSERT_EQ(Rotate(), "");
  ASSERT_EQ(Rotate(), "");
  ASSERT_EQ(Current(), Wall("b.bmp"));
  EXPECT_EQ(HideCurrent(settings_, random_), "");
  EXPECT_EQ(Current(), Wall("c.bmp"));  // the next one is set
  EXPECT_EQ(HiddenPictures(settings_.path), std::vector<std::string>{Wall("b.bmp")});
  EXPECT_TRUE(std::filesystem::exists(Wall("b.bmp")));
  for (const uint8_t method : {kChoiceSerial, kChoiceRandom}) {
    for (const bool no_repeat : {false, true}) {
      settings_.options.choice_method = method;
      settings_.options.no_repeat = no_repeat;
      EXPECT_EQ(Shown(20).count(Wall("b.bmp")), 0u);
    }
  }
  // Going back does not bring it either.
  for (int back = 0; back < 60 && GoBack(settings_).empty(); ++back) {
    EXPECT_NE(Current(), Wall("b.bmp"));
  }
  // Shown again, it takes its turn again.
  EXPECT_EQ(Unhide(settings_.path, Wall("b.bmp")), "");
  settings_.options.choice_method = kChoiceSerial;
  EXPECT_EQ(Shown(5).count(Wall("b.bmp")), 1u);
}

TEST_F(RotationActionsTest, EveryPictureHiddenIsSaid) {
  RotationState state;
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"}) {
    state.hidden.push_back(Wall(name));
  }
  ASSERT_TRUE(SaveRotationState(settings_.path, state));
  for (const uint8_t method : {kChoiceSerial, kChoiceRandom}) {
    settings_.options.choice_method = method;
    settings_.options.no_repeat = method == kChoiceRandom;
    EXPECT_EQ(Rotate(), kAllHiddenText);
  }
  EXPECT_TRUE(shell_.wallpapers.empty());
}

// A desktop that takes no picture ends the run at once, with its reason, and nothing is recorded;
// a picture the desktop could not read is passed over as a missing one is.
TEST_F(RotationActionsTest, ARefusalIsAFailureAndRecordsNothing) {
  struct Case {
    FailureKind kind;
    std::size_t tries;
  };
  for (const Case c : {Case{FailureKind::kUnavailable, 1}, Case{FailureKind::kInvalidData, 5}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    shell_.wallpapers.clear();
    settings_.options.current_wallpaper = Wall("a.bmp");
    const std::string before = program_.Settings();
    shell_.wallpaper_failure =
        Failure{"set the wallpaper", "no desktop was found to show it", c.kind};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Rotate(),
              "Unable to set the wallpaper " + Wall("b.bmp") + ": no desktop was found to show it");
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shell_.wallpapers.size(), c.tries);
    EXPECT_EQ(Current(), Wall("a.bmp"));
    EXPECT_EQ(program_.Settings(), before);
    EXPECT_EQ(GoBack(settings_), kNoEarlierText);
  }
}

}  // namespace
}  // namespace dorvane
