#include "core/wallpaper.h"

#include <cstdio>

#include "core/current_shell.h"
#include "platform/filesystem.h"

namespace dorvane {

std::string SetWallpaper(const std::string& file_name) {
  if (!platform::FileExists(file_name)) return "Can't find : " + file_name;
  // A picture the desktop did not take still counts as set: nobody may be there to read a box, so
  // why goes to standard error, the journal of an unattended run.
  if (const Result<void> set = CurrentShell().SetDesktopWallpaper(file_name); !set) {
    std::fprintf(stderr, "dorvane: could not %s\n", set.failure().Describe().c_str());
  }
  return std::string();
}

}  // namespace dorvane
