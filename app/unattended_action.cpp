/*
 * Maps run modes to their windowless work. The two switches list the same five modes, so a new
 * unattended mode has to be added to both.
 */
#include "app/unattended_action.h"

#include "core/rotation.h"
#include "core/rotation_actions.h"
#include "core/wallpaper.h"
#include "dorvane_version.h"

namespace dorvane {

bool IsUnattendedMode(RunMode mode) {
  switch (mode) {
    case RunMode::kAuto:
    case RunMode::kNext:
    case RunMode::kPrevious:
    case RunMode::kHide:
    case RunMode::kSetFile:
      return true;
    default:
      return false;
  }
}

std::string RunUnattendedAction(StartupState& state) {
  switch (state.run_mode) {
    case RunMode::kAuto:
      return AutoChangeWallpaper(state.settings, state.random);
    case RunMode::kNext:
      return NextWallpaper(state.settings, state.random);
    case RunMode::kPrevious:
      return GoBack(state.settings);
    case RunMode::kHide:
      return HideCurrent(state.settings, state.random);
    case RunMode::kSetFile:
      return SetWallpaper(state.set_file_path, state.settings.options.fit);
    // Any other mode does nothing and reads as success, since an empty text means no failure.
    default:
      return std::string();
  }
}

std::string VersionText() {
  return std::string("Dorvane ") + DORVANE_VERSION + "\n";
}

}  // namespace dorvane
