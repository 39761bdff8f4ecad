#include "core/wallpaper.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "core/current_shell.h"
#include "shell/shell.h"
#include "tests/support/recording_shell.h"
#include "tests/support/temp_dir.h"

namespace dorvane {
namespace {

TEST(SetWallpaper, HandsAnExistingFileToTheSystemUnchanged) {
  test::TempDir dir;
  test::RecordingShell shell;
  const std::string text_file = dir.Write("notes.txt", "no picture");
  EXPECT_EQ(SetWallpaper(text_file), "");
  EXPECT_EQ(SetWallpaper(text_file), "");  // the current one is set again
  EXPECT_EQ(shell.wallpapers, (std::vector<std::string>{text_file, text_file}));
}

// A picture the desktop refused still counts as set; why is said once, on standard error.
TEST(SetWallpaper, ARefusedPictureCountsAsSetAndIsSaidOnStandardError) {
  test::TempDir dir;
  test::RecordingShell shell;
  const std::string picture = dir.Write("a.bmp", "BM");
  shell.wallpaper_failure = Failure{"set the wallpaper " + picture, "X11 root window: no X display",
                                    FailureKind::kUnavailable};
  testing::internal::CaptureStderr();
  EXPECT_EQ(SetWallpaper(picture), "");
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      "dorvane: could not set the wallpaper " + picture + ": X11 root window: no X display\n");
  EXPECT_EQ(shell.wallpapers, std::vector<std::string>{picture});
}

TEST(SetWallpaper, MissingFilesAndDirectoriesAreReported) {
  test::TempDir dir;
  test::RecordingShell shell;
  const std::string folder = dir.MakeDir("folder.bmp");
  for (const std::string& name : {std::string(), dir.Path() + "missing.bmp", folder}) {
    EXPECT_EQ(SetWallpaper(name), "Can't find : " + name);
  }
  EXPECT_TRUE(shell.wallpapers.empty());
}

// Without a shell in place (the program installs the system's) a wallpaper is refused aloud rather
// than dropped.
TEST(SetWallpaper, WithoutAShellInPlaceIsRefused) {
  test::TempDir dir;
  const std::string picture = dir.Write("a.bmp", "BM");
  ASSERT_EQ(shell::InstalledShell(), nullptr);
  try {
    SetWallpaper(picture);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.ClassName(), "EInvalidOperation");
    EXPECT_EQ(std::string(error.what()).rfind("No desktop shell is in place", 0), 0u);
  }
  {
    test::RecordingShell shell;
    EXPECT_EQ(&CurrentShell(), &shell);
  }
  EXPECT_THROW(CurrentShell(), Error);
}

}  // namespace
}  // namespace dorvane
