#include "platform/settings_place.h"

#include <unistd.h>

#include <string_view>

#include "base/path.h"
#include "platform/filesystem.h"
#include "platform/linux/xdg_dirs.h"

namespace dorvane::platform {

const std::size_t kMaxSettingsValueLength = std::string_view::npos;

SettingsPlace FindSettingsPlace(const std::string& app_dir) {
  if (FileExists(app_dir + kSettingsFileName) || ::access(app_dir.c_str(), W_OK) == 0) {
    return {app_dir, app_dir};
  }
  const std::string config = xdg::ConfigHome();
  if (config.empty()) return {app_dir, app_dir};
  // A fresh account may not have ~/.config yet, but the folder it lies in must be there.
  const std::string directory = config + "/dorvane/";
  std::string parent = config;
  while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  parent.resize(parent.rfind('/') + 1);
  if (DirectoryExists(parent)) {
    IgnoreFailure(CreateDirectories(directory),
                  "a folder that cannot be made shows when the settings file cannot be written");
  }
  std::string pictures = xdg::PicturesDirectory();
  if (!pictures.empty() && pictures.back() != '/') pictures += '/';
  return {directory, pictures.empty() ? app_dir : pictures};
}

}  // namespace dorvane::platform
