// The settings file on a real POSIX file system: links, permissions, owners, folders that take no
// new file, files that cannot be read, and values longer than the Windows profile functions allow.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/options.h"
#include "tests/support/child_process.h"
#include "tests/support/program_dir.h"

namespace dorvane {
namespace {

namespace fs = std::filesystem;
using test::ChildOutcome;
using test::ProgramDir;
using test::RunInChild;

const WallpaperOptions kSaved{"/pictures/", "/pictures/a b.bmp", 1, ""};
const std::string kSavedText =
    "[General]\r\nWDir=/pictures/\r\nWCur=/pictures/a b.bmp\r\nWChM=1\r\n";
const std::string kOldText = "; kept\r\n[General]\r\nWDir=/old/\r\nWChM=0\r\n[Tail]\r\nk=v\r\n";
const std::string kUpdatedText =
    "; kept\r\n[General]\r\nWDir=/pictures/\r\nWChM=1\r\nWCur=/pictures/a "
    "b.bmp\r\n[Tail]\r\nk=v\r\n";

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

// Saves kSaved to the settings file at `path`; the message of the failure, "" when the save worked.
std::string Save(const std::string& path) {
  try {
    SaveOptions(path, kSaved);
  } catch (const IniWriteError& error) {
    return error.what();
  }
  return "";
}

struct LinkCase {
  const char* name;
  const char* link;      // what dorvane.ini in the program folder points at
  const char* target;    // the file it ends at, below the test folder
  const char* existing;  // the target's content before, nullptr when it does not exist
};

void PrintTo(const LinkCase& c, std::ostream* os) {
  *os << c.name;
}

class SettingsLinkTest : public ::testing::TestWithParam<LinkCase> {};

// The link stays a link, its target gets the update in its own folder, and nothing is left in
// either folder.
TEST_P(SettingsLinkTest, UpdatesTheFileTheLinkEndsAt) {
  const LinkCase& c = GetParam();
  ProgramDir dir;
  const std::string app_dir = dir.MakeDir("app") + "/";
  dir.MakeDir("real");
  fs::create_symlink(dir.Path() + "real/second", dir.Path() + "real/chain");
  if (c.existing) dir.Write(c.target, c.existing);
  std::string link = c.link;
  if (link.front() == '@') link = dir.Path() + link.substr(1);
  fs::create_symlink(link, app_dir + "dorvane.ini");

  EXPECT_EQ(Save(app_dir + "dorvane.ini"), "");
  EXPECT_TRUE(S_ISLNK(ModeOf(app_dir + "dorvane.ini")));
  EXPECT_EQ(fs::read_symlink(app_dir + "dorvane.ini"), link);
  EXPECT_EQ(dir.Read(c.target), c.existing ? kUpdatedText : kSavedText);
  EXPECT_EQ(Entries(app_dir), std::vector<std::string>{"dorvane.ini"});
  EXPECT_EQ(Entries(dir.Path() + "real").size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Links, SettingsLinkTest,
                         ::testing::Values(LinkCase{"Absolute", "@real/settings.ini",
                                                    "real/settings.ini", kOldText.c_str()},
                                           LinkCase{"Relative", "../real/settings.ini",
                                                    "real/settings.ini", kOldText.c_str()},
                                           LinkCase{"ChainOfTwo", "../real/chain", "real/second",
                                                    kOldText.c_str()}),
                         [](const auto& test) { return std::string(test.param.name); });

// A link to nothing is not taken for a place to make the file: the link and its folder stay as they
// were, and the message names the link.
TEST(SettingsLinks, ALinkToNothingIsRefusedAndNothingIsMade) {
  for (const char* link : {"../real/settings.ini", "../real/chain", "../gone/settings.ini"}) {
    ProgramDir dir;
    const std::string app_dir = dir.MakeDir("app") + "/";
    dir.MakeDir("real");
    fs::create_symlink(dir.Path() + "real/second", dir.Path() + "real/chain");
    fs::create_symlink(link, app_dir + "dorvane.ini");
    const std::string last_link =
        std::string(link) == "../real/chain" ? app_dir + "../real/chain" : app_dir + "dorvane.ini";
    EXPECT_EQ(Save(app_dir + "dorvane.ini"), "Unable to write to " + app_dir +
                                                 "dorvane.ini: the symbolic link " + last_link +
                                                 " leads to no file")
        << link;
    EXPECT_EQ(fs::read_symlink(app_dir + "dorvane.ini"), link);
    EXPECT_EQ(Entries(app_dir), std::vector<std::string>{"dorvane.ini"}) << link;
    EXPECT_EQ(Entries(dir.Path() + "real"), std::vector<std::string>{"chain"}) << link;
  }
}

// Where links are protected, the system follows a link in a sticky folder that everyone may write
// to only for the link's owner or when the folder's owner made it; the settings file is found the
// same way whatever this system's setting. Owners: the user saving, the folder's owner, a stranger.
enum class Owner { kUser, kFolderOwner, kStranger };
struct StickyCase {
  const char* name;
  mode_t folder_mode;  // of the folder that holds the link
  Owner link_owner;
  bool followed;
};

void PrintTo(const StickyCase& c, std::ostream* os) {
  *os << c.name;
}

class SettingsStickyLinkTest : public ::testing::TestWithParam<StickyCase> {};

// The link lies in a shared folder owned by another user and points at the settings file in a
// folder of the user's; the save runs as root, which the rule binds as well.
TEST_P(SettingsStickyLinkTest, FollowsALinkOnlyWhereTheSystemWould) {
  const StickyCase& c = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make links of other users";
  constexpr uid_t kFolderOwner = 65534, kStranger = 65533;
  ProgramDir dir;
  const std::string shared = dir.MakeDir("shared") + "/";
  const std::string target = dir.Write("real.ini", kOldText);
  const std::string link = shared + "dorvane.ini";
  fs::create_symlink(target, link);
  const uid_t owner = c.link_owner == Owner::kUser          ? ::geteuid()
                      : c.link_owner == Owner::kFolderOwner ? kFolderOwner
                                                            : kStranger;
  ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0);
  ASSERT_EQ(::chown(shared.c_str(), kFolderOwner, kFolderOwner), 0);
  ASSERT_EQ(::chmod(shared.c_str(), c.folder_mode), 0);

  // Straight at the link, and through a link of the user's that leads to it.
  const std::string entry = dir.Path() + "entry.ini";
  fs::create_symlink(link, entry);
  for (const std::string& path : {link, entry}) {
    dir.Write("real.ini", kOldText);
    EXPECT_EQ(Save(path), c.followed
                              ? ""
                              : "Unable to write to " + path + ": the symbolic link " + link +
                                    " lies in a folder everyone may write to and belongs "
                                    "neither to you nor to the folder's owner")
        << path;
    EXPECT_EQ(dir.Read("real.ini"), c.followed ? kUpdatedText : kOldText) << path;
    EXPECT_EQ(fs::read_symlink(link), target);
    EXPECT_EQ(Entries(shared), std::vector<std::string>{"dorvane.ini"});
  }
  ::chmod(shared.c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, SettingsStickyLinkTest,
    ::testing::Values(
        StickyCase{"UsersOwnLinkInSharedFolder", 01777, Owner::kUser, true},
        StickyCase{"FolderOwnersLinkInSharedFolder", 01777, Owner::kFolderOwner, true},
        StickyCase{"StrangersLinkInSharedFolder", 01777, Owner::kStranger, false},
        StickyCase{"StrangersLinkInFolderWithoutStickyBit", 0777, Owner::kStranger, true},
        StickyCase{"StrangersLinkInStickyFolderOthersCannotWrite", 01775, Owner::kStranger, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SettingsLinks, ALoopOfLinksIsLeftAlone) {
  ProgramDir dir;
  fs::create_symlink("dorvane.ini", dir.Path() + "dorvane.ini");
  EXPECT_EQ(Save(dir.SettingsPath()),
            "Unable to write to " + dir.Path() + "dorvane.ini: the file cannot be read");
  EXPECT_EQ(fs::read_symlink(dir.Path() + "dorvane.ini"), "dorvane.ini");
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"dorvane.ini"});
}

struct ModeCase {
  const char* name;
  mode_t umask;
  mode_t before;  // 0 for no file
  mode_t after;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << c.name;
}

class SettingsModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SettingsModeTest, NewFilesFollowTheUmaskAndOldFilesKeepTheirMode) {
  const ModeCase& c = GetParam();
  ProgramDir dir;
  const std::string path = dir.Path() + "dorvane.ini";
  if (c.before != 0) {
    dir.Write("dorvane.ini", kOldText);
    ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
  }
  const mode_t saved_umask = ::umask(c.umask);
  const std::string message = Save(path);
  ::umask(saved_umask);
  EXPECT_EQ(message, "");
  EXPECT_EQ(ModeOf(path) & 07777, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SettingsModeTest,
    ::testing::Values(ModeCase{"NewUmask022", 022, 0, 0644}, ModeCase{"NewUmask002", 002, 0, 0664},
                      ModeCase{"NewUmask077", 077, 0, 0600}, ModeCase{"Kept0664", 022, 0664, 0664},
                      ModeCase{"Kept0640", 002, 0640, 0640}, ModeCase{"Kept0606", 077, 0606, 0606}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SettingsOwner, AReplacedFileKeepsItsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process may give a file away";
  ProgramDir dir;
  const std::string path = dir.Write("dorvane.ini", kOldText);
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  EXPECT_EQ(Save(path), "");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  EXPECT_EQ(dir.Settings(), kUpdatedText);
}

// A pipe named like the settings file is neither waited on nor replaced.
TEST(SettingsSpecialFiles, APipeIsNeitherReadNorReplaced) {
  ProgramDir dir;
  const std::string path = dir.Path() + "dorvane.ini";
  ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
  EXPECT_EQ(LoadOptions(path, dir.Path()).wallpaper_dir, dir.Path());
  EXPECT_EQ(Save(path), "Unable to write to " + path + ": the file cannot be read");
  EXPECT_TRUE(S_ISFIFO(ModeOf(path)));
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"dorvane.ini"});
}

struct UserCase {
  const char* name;
  mode_t folder_mode;
  mode_t file_mode;  // 0 for no file
  bool works;
  const char* reason;  // the failure's text after the path
  std::string after;   // the file afterwards ("" with no file)
};

void PrintTo(const UserCase& c, std::ostream* os) {
  *os << c.name;
}

class SettingsAsUserTest : public ::testing::TestWithParam<UserCase> {};

// Folder and file belong to root; the save runs as an unprivileged user in a child process, which
// reports the failure's text through a pipe.
TEST_P(SettingsAsUserTest, SavesWhereTheSystemLetsIt) {
  const UserCase& c = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
  ProgramDir dir;
  const std::string app_dir = dir.MakeDir("app") + "/";
  const std::string path = app_dir + "dorvane.ini";
  if (c.file_mode != 0) {
    dir.Write("app/dorvane.ini", kOldText);
    ASSERT_EQ(::chmod(path.c_str(), c.file_mode), 0);
  }
  ASSERT_EQ(::chmod(app_dir.c_str(), c.folder_mode), 0);

  const ChildOutcome child = RunInChild([&path](std::string& message) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
        ::setresuid(65534, 65534, 65534) != 0) {
      return 3;
    }
    message = Save(path);
    return 0;
  });
  const std::string& message = child.text;
  const int status = child.status;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  ::chmod(app_dir.c_str(), 0755);

  EXPECT_EQ(message, c.works ? "" : "Unable to write to " + path + c.reason);
  EXPECT_EQ(dir.Read("app/dorvane.ini"), c.after);
  const std::vector<std::string> expected_entries = c.file_mode != 0 || c.works
                                                        ? std::vector<std::string>{"dorvane.ini"}
                                                        : std::vector<std::string>{};
  EXPECT_EQ(Entries(app_dir), expected_entries);
  if (c.file_mode != 0) {
    EXPECT_EQ(ModeOf(path) & 07777, c.file_mode);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Permissions, SettingsAsUserTest,
    ::testing::Values(UserCase{"SharedFileInSharedFolder", 0777, 0666, true, "", kUpdatedText},
                      UserCase{"FolderTakesNoFileButFileIsWritable", 0555, 0666, true, "",
                               kUpdatedText},
                      UserCase{"StickyFolderRefusesTheRename", 01777, 0666, true, "", kUpdatedText},
                      UserCase{"WritableButNotReadable", 0777, 0222, false,
                               ": the file cannot be read", kOldText},
                      UserCase{"ReadOnlyFile", 0777, 0444, false, "", kOldText},
                      UserCase{"ReadOnlyFileInClosedFolder", 0555, 0444, false, "", kOldText},
                      UserCase{"NoFileAndFolderTakesNone", 0555, 0, false, "", ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SettingsValues, ALineBreakInAValueWritesNothing) {
  ProgramDir dir;
  for (const std::string& start : {std::string(), kOldText}) {
    if (!start.empty()) dir.Write("dorvane.ini", start);
    for (const WallpaperOptions& bad :
         {WallpaperOptions{"/p/", "/p/x\n[Evil]\nWChM=1\n.bmp", 0, ""},
          WallpaperOptions{"/p/\r", "", 0, ""}}) {
      try {
        SaveOptions(dir.SettingsPath(), bad);
        ADD_FAILURE() << "saved a line break";
      } catch (const IniWriteError& error) {
        EXPECT_EQ(std::string(error.what())
                      .rfind("Unable to write to " + dir.Path() + "dorvane.ini: the value of W", 0),
                  0u)
            << error.what();
      }
      EXPECT_EQ(Entries(dir.Path()).size(), start.empty() ? 0u : 1u);
      if (!start.empty()) {
        EXPECT_EQ(dir.Settings(), start);
      }
    }
  }
}

TEST(SettingsValues, LongValuesAreReadWhole) {
  ProgramDir dir;
  const std::string long_dir = "/" + std::string(3000, 'd') + "/";
  dir.Write("dorvane.ini", "[General]\r\nWDir=" + long_dir + "\r\nWCur=" + long_dir + "a.bmp\r\n");
  const WallpaperOptions options = LoadOptions(dir.SettingsPath(), "");
  EXPECT_EQ(options.wallpaper_dir, long_dir);
  EXPECT_EQ(options.current_wallpaper, long_dir + "a.bmp");
}

}  // namespace
}  // namespace dorvane
