/*
 * Turns the program's arguments and path into the StartupState that a run works from.
 * ClassifyArguments picks the run mode from the first argument only: the AUTO keyword is checked
 * before the action words, and any other text is taken as a file to set. Startup then finds the
 * settings place, loads the settings and writes a new settings file when there is none.
 */
#include "core/startup.h"

#include "base/errors.h"
#include "base/path.h"
#include "core/command_line.h"
#include "core/wallpaper_mask.h"
#include "platform/filesystem.h"
#include "platform/settings_place.h"

namespace dorvane {

RunMode ClassifyArguments(const std::vector<std::string>& arguments, std::string& param) {
  param.clear();
  if (arguments.empty()) return RunMode::kInteractive;
  // Only the first argument counts; any later ones are ignored.
  if (IsAutoKeyword(arguments.front())) return RunMode::kAuto;
  switch (ActionOfArgument(arguments.front())) {
    case CommandAction::kNext:
      return RunMode::kNext;
    case CommandAction::kPrevious:
      return RunMode::kPrevious;
    case CommandAction::kHide:
      return RunMode::kHide;
    case CommandAction::kHelp:
      return RunMode::kHelp;
    case CommandAction::kVersion:
      return RunMode::kVersion;
    case CommandAction::kNone:
      break;
  }
  // Reached for kNone: any first argument that is not a keyword is taken as a file path.
  param = arguments.front();
  return RunMode::kSetFile;
}

std::string TitleFromProgramPath(const std::string& program_path) {
  std::string title = FilePart(program_path);
  // With no "." the whole name stays, since find returns npos. For example, "DORVANE.v2.exe"
  // becomes "DORVANE" here and "Dorvane" after the loop, which starts at 1 and lowers only A to Z.
  title = title.substr(0, title.find('.'));
  for (std::size_t i = 1; i < title.size(); ++i) {
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
  }
  return title;
}

StartupState Startup(const std::vector<std::string>& arguments, const std::string& program_path,
                     uint32_t seed) {
  StartupState state;
  state.random.Seed(seed);
  state.program_path = program_path;
  state.app_dir = DirectoryPart(program_path);
  state.run_mode = ClassifyArguments(arguments, state.set_file_path);
  // Returns before the settings place is looked for, so help and version work even where no
  // settings folder exists.
  if (state.run_mode == RunMode::kHelp || state.run_mode == RunMode::kVersion) return state;
  const platform::SettingsPlace place = platform::FindSettingsPlace(state.app_dir);
  if (place.directory.empty()) {
    // An installed copy for a user the system names no folder for: nowhere to keep settings.
    throw IniWriteError(kSettingsFileName, "the system names no folder for your settings");
  }
  state.default_wallpaper_dir = place.default_wallpaper_dir;
  Settings& settings = state.settings;
  settings = Settings::Load(place.directory + kSettingsFileName, state.default_wallpaper_dir);
  // Checked after Load, so that on a first run the defaults loaded are written out as the new
  // file.
  if (!platform::FileExists(settings.path)) {
    // An installed copy's default wallpaper directory is the user's pictures folder: photos.
    if (place.directory != state.app_dir) settings.options.mask = kPhotoMask;
    settings.Save();
  }
  return state;
}

}  // namespace dorvane
