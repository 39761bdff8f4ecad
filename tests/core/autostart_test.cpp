/*
 * Checks SetAutoStart and AutoStartLinkExists against a RecordingShell that records each link
 * written and each folder request, and whose startup folder is a temporary directory. Enabling
 * writes a link to this program with the AUTO argument, and disabling deletes it. A directory with
 * the link's name is left alone, and the folder is asked for on every call. Each shell failure
 * surfaces as an Error whose class name and message depend on the failure's kind.
 */
#include "core/autostart.h"

#include <gtest/gtest.h>

#include "base/errors.h"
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
  // Pointing the shell at the temporary folder before any test body runs keeps every link the
  // tests write inside it.
  AutoStartTest() { shell_.startup_folder = startup_.Path(); }
  std::string LinkPath() const { return startup_.Path() + kSep + "Dorvane AUTO mode.lnk"; }

  test::TempDir startup_;
  test::RecordingShell shell_;
};

TEST_F(AutoStartTest, EnableWritesTheLinkToThisProgramAndDisableDeletesIt) {
  EXPECT_FALSE(AutoStartLinkExists());
  SetAutoStart(true);
  // Each write adds one record to shell_.links, so the second enable below makes the count two
  // instead of replacing the first record.
  ASSERT_EQ(shell_.links.size(), 1u);
  const std::string program = platform::ProgramFilePath().value_or("");
  EXPECT_EQ(shell_.links[0].path, LinkPath());  // a separator even after one
  EXPECT_EQ(shell_.links[0].target, program);
  EXPECT_EQ(shell_.links[0].arguments, "AUTO");
  EXPECT_EQ(shell_.links[0].working_dir, DirectoryPart(program));
  EXPECT_TRUE(AutoStartLinkExists());

  SetAutoStart(true);  // written again over the old one
  EXPECT_EQ(shell_.links.size(), 2u);

  SetAutoStart(false);
  EXPECT_FALSE(AutoStartLinkExists());
  EXPECT_FALSE(platform::FileExists(LinkPath()));
  SetAutoStart(false);  // nothing to delete
  EXPECT_FALSE(AutoStartLinkExists());
}

TEST_F(AutoStartTest, DirectoryOfTheLinkNameIsNoLinkAndStays) {
  startup_.MakeDir(std::string(1, kSep) + "Dorvane AUTO mode.lnk");
  EXPECT_FALSE(AutoStartLinkExists());
  SetAutoStart(false);
  // Disabling removes only a link: the directory of that name is still there afterwards.
  EXPECT_TRUE(platform::DirectoryExists(LinkPath()));
}

TEST_F(AutoStartTest, FolderIsReadOnEveryCall) {
  AutoStartLinkExists();
  SetAutoStart(false);
  // Two calls give three requests, so at least one of the two calls asks for the folder more than
  // once.
  EXPECT_EQ(shell_.folder_requests, (std::vector<std::string>{"Startup", "Startup", "Startup"}));
}

// The shell's failures surface as the errors the program reports, told apart by their kind; nothing
// is written or deleted after the folder could not be read.
TEST_F(AutoStartTest, ShellFailuresRaiseTheirErrors) {
  const struct {
    FailureKind kind;
    const char* class_name;
    std::string message;
  } cases[] = {
      {FailureKind::kUnavailable, "EOleSysError", "Class not registered"},
      {FailureKind::kUnsupported, "EIntfCastError", "Interface not supported"},
      {FailureKind::kInvalidData, "EInOutError",
       "The program's path cannot be written into " + LinkPath()},
      {FailureKind::kOther, "EInOutError", "Unable to write to " + LinkPath()},
      {FailureKind::kAccessDenied, "EInOutError", "Unable to write to " + LinkPath()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.class_name);
    // The failure's text is the same in every row, so the differing messages come from the kind
    // alone, and only kUnavailable's message equals that text.
    shell_.link_failure = Failure{"make the link", "Class not registered", c.kind};
    try {
      SetAutoStart(true);
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_EQ(error.ClassName(), c.class_name);
      EXPECT_EQ(error.what(), c.message);
    }
  }
  EXPECT_FALSE(AutoStartLinkExists());

  shell_.link_failure.reset();
  shell_.folder_failure =
      Failure{"read Startup", "the value is not text", FailureKind::kInvalidData};
  for (const bool enable : {true, false}) {
    try {
      SetAutoStart(enable);
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_EQ(error.ClassName(), "ERegistryException");
      EXPECT_EQ(std::string(error.what()), "Invalid data type for 'Startup'");
    }
  }
  // Each of the five rows recorded one attempted link, while the two calls with the unreadable
  // folder recorded none, so the count equals the number of rows.
  EXPECT_EQ(shell_.links.size(), std::size(cases));
}

}  // namespace
}  // namespace dorvane
