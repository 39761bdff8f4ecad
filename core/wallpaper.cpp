#include "core/wallpaper.h"

#include <cstdio>
#include <optional>

#include "core/current_shell.h"
#include "platform/filesystem.h"

namespace dorvane {

std::string SetWallpaper(const std::string& file_name) {
  // Only a regular file can be a picture: a pipe or a device would be handed on as one.
  const std::optional<std::string> checked = platform::RegularFileName(file_name);
  if (!checked) return "Can't find : " + file_name;
  // A picture the desktop did not take still counts as set: nobody may be there to read a box, so
  // why goes to standard error, the journal of an unattended run.
  if (const Result<void> set = CurrentShell().SetDesktopWallpaper(*checked); !set) {
    std::fprintf(stderr, "dorvane: could not %s\n", set.failure().Describe().c_str());
  }
  return std::string();
}

}  // namespace dorvane
