#include "platform/settings_place.h"

#include "base/path.h"
#include "platform/filesystem.h"
#include "platform/user_folders.h"

namespace dorvane::platform {
namespace {

// The folder that holds `folder`, both ending in the separator.
std::string ParentFolder(const std::string& folder) {
  return DirectoryPart(folder.substr(0, folder.size() - 1));
}

}  // namespace

SettingsPlace FindSettingsPlace(const std::string& app_dir, bool installed) {
  if (!installed && (FileExists(app_dir + kSettingsFileName) || FolderTakesNewFile(app_dir))) {
    return {app_dir, app_dir};
  }
  const std::string directory = UserSettingsFolder();
  if (directory.empty()) return {installed ? std::string() : app_dir, app_dir};
  // A fresh account may not have its configuration folder yet, but the folder it lies in must be
  // there: a user whose home is gone gets the failed write, not a new tree.
  if (DirectoryExists(ParentFolder(ParentFolder(directory)))) {
    IgnoreFailure(CreateDirectories(directory),
                  "a folder that cannot be made shows when the settings file cannot be written");
  }
  const std::string pictures = UserPicturesFolder();
  return {directory, pictures.empty() ? app_dir : pictures};
}

SettingsPlace FindSettingsPlace(const std::string& app_dir) {
  return FindSettingsPlace(app_dir, IsInstalledCopy(app_dir));
}

}  // namespace dorvane::platform
