/*
 * These tests check where FindSettingsPlace puts the settings folder and the default wallpaper
 * folder, and how xdg::PicturesDirectoryFromUserDirs reads a user-dirs text. A program folder that
 * can be written keeps both beside the program. A folder that cannot be written, one that does not
 * exist, or an installed copy falls back to XDG_CONFIG_HOME plus "dorvane/", which the call
 * creates. The pictures folder then comes from user-dirs.dirs, or from HOME plus "Pictures/". The
 * environment is set through ScopedEnv objects that live for the test body.
 */
#include "platform/settings_place.h"

#include <gtest/gtest.h>

#include "platform/filesystem.h"
#include "platform/linux/xdg_dirs.h"
#include "tests/shell/linux/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace dorvane::platform {
namespace {

TEST(FindSettingsPlace, WritableProgramFolderKeepsTheSettingsBesideTheProgram) {
  test::TempDir program;
  const SettingsPlace place = FindSettingsPlace(program.Path());
  EXPECT_EQ(place.directory, program.Path());
  EXPECT_EQ(place.default_wallpaper_dir, program.Path());
}

// The config home is given without a trailing slash, yet the settings folder comes back as
// "<config>/dorvane/", with the separators added by FindSettingsPlace.
TEST(FindSettingsPlace, UnwritableProgramFolderUsesTheUsersConfiguration) {
  test::TempDir home;
  const std::string config_home = home.Path() + "config";
  const test::ScopedEnv config("XDG_CONFIG_HOME", config_home.c_str());
  home.MakeDir("config");
  home.Write("config/user-dirs.dirs", "# written by a tool\nXDG_PICTURES_DIR=\"/srv/walls\"\n");
  // A folder that does not exist takes no file either.
  const SettingsPlace place = FindSettingsPlace(home.Path() + "no-such-folder/");
  EXPECT_EQ(place.directory, home.Path() + "config/dorvane/");
  EXPECT_TRUE(DirectoryExists(place.directory));
  // XDG_PICTURES_DIR's absolute value is taken, and a trailing slash is added. The comment line
  // above it in the file is skipped.
  EXPECT_EQ(place.default_wallpaper_dir, "/srv/walls/");
}

// An installed copy never takes its own folder, even one it may write that holds a settings file:
// that file may be anybody's (a run as root left it there).
TEST(FindSettingsPlace, InstalledCopyKeepsTheSettingsInTheUsersConfiguration) {
  test::TempDir home;
  const std::string config_home = home.Path() + "config";
  const test::ScopedEnv config("XDG_CONFIG_HOME", config_home.c_str());
  // HOME loses the trailing slash that TempDir paths carry, so the expected "<home>/Pictures/"
  // shows that the separator is joined in by FindSettingsPlace.
  const std::string home_dir = home.Path().substr(0, home.Path().size() - 1);
  const test::ScopedEnv user_home("HOME", home_dir.c_str());
  const std::string program = home.MakeDir("bin") + "/";
  // A portable copy would take this writable folder and its file. Passing true marks the copy as
  // installed, so both are passed over.
  home.Write("bin/dorvane.ini", "[General]\r\nWDir=/root/\r\n");
  const SettingsPlace place = FindSettingsPlace(program, true);
  EXPECT_EQ(place.directory, config_home + "/dorvane/");
  EXPECT_TRUE(DirectoryExists(place.directory));
  EXPECT_EQ(place.default_wallpaper_dir, home.Path() + "Pictures/");
  // The same copy, portable.
  EXPECT_EQ(FindSettingsPlace(program, false).directory, program);
}

// One user-dirs text and the pictures folder expected from it, or "" when none is found.
struct UserDirsCase {
  const char* text;
  const char* pictures;
};

class PicturesDirectoryTest : public ::testing::TestWithParam<UserDirsCase> {};

TEST_P(PicturesDirectoryTest, ReadsXdgPicturesDir) {
  EXPECT_EQ(xdg::PicturesDirectoryFromUserDirs(GetParam().text, "/home/u"), GetParam().pictures);
}

// "$HOME/Bilder" with home "/home/u" gives "/home/u/Bilder". A relative value, text without
// XDG_PICTURES_DIR, or empty text gives "". Tests are named by their index.
INSTANTIATE_TEST_SUITE_P(
    Files, PicturesDirectoryTest,
    ::testing::Values(UserDirsCase{"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/u/Bilder"},
                      UserDirsCase{"XDG_PICTURES_DIR=\"/data/pics\"", "/data/pics"},
                      UserDirsCase{"XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
                      UserDirsCase{"XDG_PICTURES_DIR=\"relative\"\n", ""}, UserDirsCase{"", ""}),
    [](const auto& test) { return std::to_string(test.index); });

}  // namespace
}  // namespace dorvane::platform
