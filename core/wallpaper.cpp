#include "core/wallpaper.h"

#include "core/shell_in_use.h"
#include "platform/filesystem.h"

namespace dorvane {

std::string SetWallpaper(const std::string& file_name) {
  if (!platform::FileExists(file_name)) return "Can't find : " + file_name;
  CurrentShell().SetDesktopWallpaper(file_name);
  return std::string();
}

}  // namespace dorvane
