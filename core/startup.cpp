#include "core/startup.h"

#include "base/path.h"
#include "core/command_line.h"
#include "core/options.h"
#include "core/random.h"
#include "core/wallpaper_mask.h"
#include "platform/filesystem.h"
#include "platform/settings_place.h"

namespace dorvane {

TRunMode RunMode = rmNone;
std::string AppDir;
std::string ParamWallpaper;
RandomGenerator Random;

TRunMode ClassifyArguments(const std::vector<std::string>& arguments, std::string& param) {
  param.clear();
  if (arguments.empty()) return rmInteractive;
  if (IsAutoKeyword(arguments.front())) return rmAuto;
  param = TrimBlanks(arguments.front());
  return rmSetFile;
}

std::string TitleFromProgramPath(const std::string& program_path) {
  std::string title = FilePart(program_path);
  title = title.substr(0, title.find('.'));
  for (std::size_t i = 1; i < title.size(); ++i) {
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
  }
  return title;
}

void Startup(const std::vector<std::string>& arguments, const std::string& program_path,
             uint32_t seed) {
  Random.Seed(seed);
  AppDir = DirectoryPart(program_path);
  const platform::SettingsPlace place = platform::FindSettingsPlace(AppDir);
  SettingsDir = place.directory;
  DefaultWallpaperDir = place.default_wallpaper_dir;
  RunMode = ClassifyArguments(arguments, ParamWallpaper);
  LoadOptions();
  if (!platform::FileExists(SettingsFilePath())) {
    // An installed copy's default wallpaper directory is the user's pictures folder: photos.
    if (place.directory != AppDir) WpOptions.WMask = kPhotoMask;
    SaveOptions();
  }
}

}  // namespace dorvane
