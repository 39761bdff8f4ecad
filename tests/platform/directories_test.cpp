// Creating folders on the system's own file system.
#include <gtest/gtest.h>

#include <string>

#include "platform/filesystem.h"
#include "tests/support/temp_dir.h"

namespace dorvane {
namespace {

// The cases run in order on one temporary folder, so "existing" meets a/b already made by
// "nested", and the last case points at a folder that already exists; each call must succeed and
// leave a folder at its path.
TEST(CreateDirectories, MakesEveryMissingLevelAndTakesAnExistingFolder) {
  const test::TempDir temp;
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"nested", temp.Path() + "a/b/c"},
      {"with a trailing separator", temp.Path() + "d/e/"},
      {"existing", temp.Path() + "a/b"},
      {"the temporary folder itself", temp.Path()},
  };
  for (const auto& c : cases) {
    const Result<void> made = platform::CreateDirectories(c.path);
    // The ternary reaches made.failure() only when made is false, and gtest evaluates a streamed
    // message only when the expectation fails.
    EXPECT_TRUE(made) << c.what << ": " << (made ? "" : made.failure().reason);
    EXPECT_TRUE(platform::DirectoryExists(c.path)) << c.what;
  }
}

TEST(CreateDirectories, FailsWhereAFileIsInTheWay) {
  const test::TempDir temp;
  const std::string file = temp.Write("file");
  for (const std::string& path : {file, file + "/below"}) {
    const Result<void> made = platform::CreateDirectories(path);
    ASSERT_FALSE(made) << path;
    EXPECT_NE(made.failure().reason, "") << path;
    EXPECT_FALSE(platform::DirectoryExists(path)) << path;
  }
}

}  // namespace
}  // namespace dorvane
