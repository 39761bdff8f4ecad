#include "core/wallpaper.h"

#include "platform/filesystem.h"
#include "shell/shell.h"

namespace dorvane {

std::string SetWallpaper(const std::string& file_name) {
  if (!platform::FileExists(file_name)) return "Can't find : " + file_name;
  shell::CurrentShell().SetDesktopWallpaper(file_name);
  return std::string();
}

}  // namespace dorvane
