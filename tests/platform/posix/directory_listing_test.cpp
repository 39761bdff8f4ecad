// What a directory listing holds on Linux: files and folders, links as what they point to, nothing
// that holds no picture.
#include "platform/directory_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace dorvane::platform {
namespace {

// Every name ends in .bmp, so the entries missing from the expected listing are dropped for what
// they are, not for their names: a dangling link, a link to itself and a pipe.
TEST(ListDirectory, HoldsFilesAndFoldersWithLinksFollowed) {
  const test::TempDir dir;
  const std::string path = dir.Path();
  dir.Write("file.bmp");
  dir.Write(".hidden.bmp");
  dir.MakeDir("folder.bmp");
  ASSERT_EQ(::symlink((path + "file.bmp").c_str(), (path + "to file.bmp").c_str()), 0);
  // A link to a folder must list as a folder, since the link is followed to its target.
  ASSERT_EQ(::symlink((path + "folder.bmp").c_str(), (path + "to folder.bmp").c_str()), 0);
  ASSERT_EQ(::symlink((path + "gone").c_str(), (path + "dangling.bmp").c_str()), 0);
  ASSERT_EQ(::symlink((path + "loop.bmp").c_str(), (path + "loop.bmp").c_str()), 0);
  ASSERT_EQ(::mkfifo((path + "pipe.bmp").c_str(), 0600), 0);

  const Result<std::vector<DirectoryEntry>> listed = ListDirectory(path);
  ASSERT_TRUE(listed);
  std::vector<std::pair<std::string, bool>> entries;  // name, folder
  for (const DirectoryEntry& entry : *listed) {
    entries.emplace_back(entry.name, entry.directory);
    // An entry is hidden exactly when its name starts with a dot, as in .hidden.bmp.
    EXPECT_EQ(entry.hidden, entry.name.starts_with('.')) << entry.name;
  }
  // The listing's order is not checked. Sorting the name and folder pairs makes the comparison
  // independent of it.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::pair<std::string, bool>>{{".hidden.bmp", false},
                                                                {"file.bmp", false},
                                                                {"folder.bmp", true},
                                                                {"to file.bmp", false},
                                                                {"to folder.bmp", true}}));
}

}  // namespace
}  // namespace dorvane::platform
