/*
 * Checks the folders to try in place of a wallpaper folder: each parent up to the root, then the
 * program's folder.
 */
#include "ui/folder_fallback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorvane::test {
namespace {

// Nearest parent first, down to the root, then the program's folder; a relative path stops where
// its own names end.
TEST(FallbackFolders, ClimbsToTheRootThenTheProgramsFolder) {
  struct Case {
    std::string dir;
    std::vector<std::string> folders;
  };
  const std::string program = "/opt/dorvane/";
  const Case cases[] = {
      {"/home/alex/Pictures/Wallpapers",
       {"/home/alex/Pictures", "/home/alex", "/home", "/", program}},
      {"/home/alex/Pictures/Wallpapers//",
       {"/home/alex/Pictures", "/home/alex", "/home", "/", program}},
      {"/Wallpapers", {"/", program}},
      {"/", {program}},
      {"", {program}},
      {"Wallpapers/Old", {"Wallpapers", program}},
      {"Wallpapers", {program}},
#ifdef _WIN32
      {"E:\\Pictures\\Wallpapers", {"E:\\Pictures", "E:\\", program}},
      {"E:\\", {program}},
      {"\\\\server\\share\\Pictures\\Wallpapers",
       {"\\\\server\\share\\Pictures", "\\\\server\\share\\", program}},
#endif
  };
  // Trailing separators are ignored, as the "Wallpapers//" case shows. A path with no parent
  // yields only the program's folder.
  for (const Case& c : cases) {
    EXPECT_EQ(ui::FallbackFolders(c.dir, program), c.folders) << c.dir;
  }
  // An empty program folder is left out, so only the parents remain.
  EXPECT_EQ(ui::FallbackFolders("/a/b", ""), (std::vector<std::string>{"/a", "/"}));
}

}  // namespace
}  // namespace dorvane::test
