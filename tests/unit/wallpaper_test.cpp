/*
 * Tests that SetWallpaper passes any existing file, picture or not, to the recording shell and
 * returns an empty string, while an empty name, a missing file or a directory returns "Can't find
 * : " followed by the name and sends nothing to the shell.
 */
#include "core/wallpaper.h"

#include <gtest/gtest.h>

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

TEST(SetWallpaper, MissingFilesAndDirectoriesAreReported) {
  test::TempDir dir;
  test::RecordingShell shell;
  const std::string folder = dir.MakeDir("folder.bmp");
  // The empty name, a missing path and a directory named like a bitmap each take the same report.
  for (const std::string& name : {std::string(), dir.Path() + "missing.bmp", folder}) {
    EXPECT_EQ(SetWallpaper(name), "Can't find : " + name);
  }
  EXPECT_TRUE(shell.wallpapers.empty());
}

}  // namespace
}  // namespace dorvane
