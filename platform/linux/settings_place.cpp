#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "base/path.h"
#include "platform/filesystem.h"
#include "platform/linux/xdg_dirs.h"
#include "platform/settings_place.h"

namespace dorvane::platform {

const std::size_t kMaxSettingsValueLength = std::string_view::npos;

SettingsPlace FindSettingsPlace(const std::string& app_dir) {
  if (FileExists(app_dir + kSettingsFileName) || ::access(app_dir.c_str(), W_OK) == 0) {
    return {app_dir, app_dir};
  }
  const std::string config = xdg::ConfigHome();
  if (config.empty()) return {app_dir, app_dir};
  // Both levels, since a fresh account may not have ~/.config yet; a failure shows when the
  // settings file cannot be written.
  ::mkdir(config.c_str(), 0700);
  const std::string directory = config + "/dorvane/";
  ::mkdir(directory.c_str(), 0700);
  std::string pictures = xdg::PicturesDirectory();
  if (!pictures.empty() && pictures.back() != '/') pictures += '/';
  return {directory, pictures.empty() ? app_dir : pictures};
}

}  // namespace dorvane::platform
