/*
 * Tests the start-up link through a RecordingShell whose Startup folder is a temporary directory:
 * enabling records a link to this program with the AUTO argument, disabling removes it, a
 * same-named directory is neither taken for a link nor deleted, and the folder is requested again
 * on each call.
 */
#include "core/autostart.h"

#include <gtest/gtest.h>

#include "base/path.h"
#include "core/startup.h"
#include "platform/filesystem.h"
#include "tests/support/recording_shell.h"
#include "tests/support/temp_dir.h"

namespace dorvane {
namespace {

constexpr char kSep = kPathSeparator;

class AutoStartTest : public ::testing::Test {
 protected:
  // Set before any test body runs, so every folder lookup the calls make resolves to the temporary
  // directory.
  AutoStartTest() { shell_.startup_folder = startup_.Path(); }
  std::string LinkPath() const { return startup_.Path() + kSep + "Dorvane AUTO mode.lnk"; }

  test::TempDir startup_;
  test::RecordingShell shell_;
};

TEST_F(AutoStartTest, EnableWritesTheLinkToThisProgramAndDisableDeletesIt) {
  EXPECT_FALSE(AutoStartLinkExists());
  SetAutoStart(true);
  ASSERT_EQ(shell_.links.size(), 1u);
  const std::string program = platform::ProgramFilePath();
  EXPECT_EQ(shell_.links[0].path, LinkPath());  // a separator even after one
  EXPECT_EQ(shell_.links[0].target, program);
  EXPECT_EQ(shell_.links[0].arguments, "AUTO");
  EXPECT_EQ(shell_.links[0].working_dir, DirectoryPart(program));
  EXPECT_TRUE(AutoStartLinkExists());

  // Enabling twice records a second link rather than skipping because one exists.
  SetAutoStart(true);  // written again over the old one
  EXPECT_EQ(shell_.links.size(), 2u);

  SetAutoStart(false);
  EXPECT_FALSE(AutoStartLinkExists());
  EXPECT_FALSE(platform::FileExists(LinkPath()));
  // Disabling with no link present must not fail and leaves the state unchanged.
  SetAutoStart(false);  // nothing to delete
  EXPECT_FALSE(AutoStartLinkExists());
}

TEST_F(AutoStartTest, DirectoryOfTheLinkNameIsNoLinkAndStays) {
  startup_.MakeDir(std::string(1, kSep) + "Dorvane AUTO mode.lnk");
  EXPECT_FALSE(AutoStartLinkExists());
  SetAutoStart(false);
  // Disabling deletes only a link, so the directory is still there.
  EXPECT_TRUE(platform::DirectoryExists(LinkPath()));
}

TEST_F(AutoStartTest, FolderIsReadOnEveryCall) {
  AutoStartLinkExists();
  SetAutoStart(false);
  // Two calls give three requests, so the test expects disabling to ask for the folder twice.
  EXPECT_EQ(shell_.folder_requests, (std::vector<std::string>{"Startup", "Startup", "Startup"}));
}

}  // namespace
}  // namespace dorvane
