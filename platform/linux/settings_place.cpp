/*
 * Linux answers for where settings and pictures live, built from the XDG folders with one
 * separator at the end, or empty when the folder is unknown.
 */
#include "platform/settings_place.h"

#include <unistd.h>

#include <string_view>

#include "platform/linux/xdg_dirs.h"
#include "platform/user_folders.h"

namespace dorvane::platform {
namespace {

// `path` with one separator at its end.
std::string AsFolder(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path + '/';
}

}  // namespace

// npos puts no limit on a value's length.
const std::size_t kMaxSettingsValueLength = std::string_view::npos;

// Decided by the build alone; the folder given is not looked at.
bool IsInstalledCopy(const std::string& /*app_dir*/) {
#ifdef DORVANE_INSTALLED_BUILD
  return true;
#else
  return false;
#endif
}

std::string UserSettingsFolder() {
  const std::string config = xdg::ConfigHome();
  return config.empty() ? std::string() : AsFolder(config) + "dorvane/";
}

std::string UserPicturesFolder() {
  const std::string pictures = xdg::PicturesDirectory();
  return pictures.empty() ? std::string() : AsFolder(pictures);
}

bool FolderTakesNewFile(const std::string& dir) {
  // Write permission as access() reports it, judged for the real user.
  return ::access(dir.c_str(), W_OK) == 0;
}

}  // namespace dorvane::platform
