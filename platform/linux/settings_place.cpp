#include "platform/settings_place.h"

#include <unistd.h>

#include <string_view>

#include "platform/filesystem.h"
#include "platform/linux/xdg_dirs.h"

namespace dorvane::platform {

const std::size_t kMaxSettingsValueLength = std::string_view::npos;

SettingsPlace FindSettingsPlace(const std::string& app_dir) {
  if (FileExists(app_dir + "dorvane.ini") || ::access(app_dir.c_str(), W_OK) == 0) {
    return {app_dir, app_dir};
  }
  const std::string config = xdg::ConfigHome();
  if (config.empty()) return {app_dir, app_dir};
  // A fresh account may not have ~/.config yet; a failure shows when the settings file cannot be
  // written.
  const std::string directory = config + "/dorvane/";
  static_cast<void>(CreateDirectories(directory));
  std::string pictures = xdg::PicturesDirectory();
  if (!pictures.empty() && pictures.back() != '/') pictures += '/';
  return {directory, pictures.empty() ? app_dir : pictures};
}

}  // namespace dorvane::platform
