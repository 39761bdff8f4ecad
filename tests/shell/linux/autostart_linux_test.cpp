#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "base/errors.h"
#include "base/path.h"
#include "core/autostart.h"
#include "core/startup.h"
#include "platform/filesystem.h"
#include "shell/system_shell.h"
#include "tests/shell/linux/scoped_env.h"
#include "tests/support/recording_shell.h"
#include "tests/support/temp_dir.h"

namespace dorvane {
namespace {

using test::ScopedEnv;

std::string ExpectedEntry() {
  const std::string program = platform::ProgramFilePath().value_or("");
  // The test program's path has no character that needs escaping beyond the quotes.
  return "[Desktop Entry]\nType=Application\nName=Dorvane AUTO mode\nExec=\"" + program +
         "\" AUTO\nPath=" + DirectoryPart(program) + "\nTerminal=false\n";
}

// The program's shell, installed as the program body installs it.
class AutoStartLinuxTest : public ::testing::Test {
 protected:
  const shell::ShellSession session_;
};

TEST_F(AutoStartLinuxTest, EntryIsWrittenToTheXdgAutostartFolderAndRemoved) {
  test::TempDir config;
  const ScopedEnv xdg("XDG_CONFIG_HOME", (config.Path() + "cfg").c_str());
  const std::string folder = config.Path() + "cfg/autostart";
  const std::string entry = folder + "/Dorvane AUTO mode.desktop";

  EXPECT_EQ(GetShellFolder("Startup"), folder);
  EXPECT_FALSE(platform::DirectoryExists(folder));  // asking creates nothing
  EXPECT_FALSE(AutoStartLinkExists());

  SetAutoStart(true);  // the folder and its parent are made on the way
  EXPECT_TRUE(AutoStartLinkExists());
  EXPECT_EQ(platform::ReadWholeFile(entry).ToOptional(), ExpectedEntry());
  struct stat info;
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  config.Write("cfg/autostart/Dorvane AUTO mode.desktop", "stale");
  SetAutoStart(true);  // written again over the old one
  EXPECT_EQ(platform::ReadWholeFile(entry).ToOptional(), ExpectedEntry());

  SetAutoStart(false);
  EXPECT_FALSE(AutoStartLinkExists());
  EXPECT_FALSE(platform::FileExists(entry));
  EXPECT_TRUE(platform::DirectoryExists(folder));
  SetAutoStart(false);  // nothing left to delete
}

TEST_F(AutoStartLinuxTest, WithoutXdgConfigHomeTheHomeConfigFolderIsUsed) {
  test::TempDir home;
  const ScopedEnv xdg("XDG_CONFIG_HOME", "relative/config");  // not absolute: ignored
  const ScopedEnv home_env("HOME", home.Path().c_str());
  SetAutoStart(true);
  EXPECT_EQ(platform::ReadWholeFile(home.Path() + ".config/autostart/Dorvane AUTO mode.desktop")
                .ToOptional(),
            ExpectedEntry());
}

// The desktop would start nothing, so the failure is reported to the caller, naming the entry.
TEST_F(AutoStartLinuxTest, FolderThatCannotBeMadeIsReportedAndLeavesNoEntry) {
  test::TempDir config;
  config.Write("cfg", "a file where the folder would go");
  const ScopedEnv xdg("XDG_CONFIG_HOME", (config.Path() + "cfg").c_str());
  try {
    SetAutoStart(true);
    ADD_FAILURE() << "no report";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()),
              "Unable to write to " + config.Path() + "cfg/autostart/Dorvane AUTO mode.desktop");
  }
  EXPECT_FALSE(AutoStartLinkExists());
}

TEST_F(AutoStartLinuxTest, DirectoryOfTheEntrysNameStaysOnDisable) {
  test::TempDir config;
  const ScopedEnv xdg("XDG_CONFIG_HOME", (config.Path() + "cfg").c_str());
  config.MakeDir("cfg/autostart/Dorvane AUTO mode.desktop");
  EXPECT_FALSE(AutoStartLinkExists());
  SetAutoStart(false);
  EXPECT_TRUE(platform::DirectoryExists(config.Path() + "cfg/autostart/Dorvane AUTO mode.desktop"));
}

// The session installs the system's shell for its lifetime, and leaves a test's shell in place.
TEST(ShellSessionTest, InstallsTheSystemsShellUnlessOneIsInPlace) {
  ASSERT_EQ(shell::InstalledShell(), nullptr);
  {
    const shell::ShellSession session;
    EXPECT_EQ(shell::InstalledShell(), &shell::SystemShell());
  }
  EXPECT_EQ(shell::InstalledShell(), nullptr);
  test::RecordingShell recording;
  {
    const shell::ShellSession session;
    EXPECT_EQ(shell::InstalledShell(), &recording);
  }
  EXPECT_EQ(shell::InstalledShell(), &recording);
}

}  // namespace
}  // namespace dorvane
