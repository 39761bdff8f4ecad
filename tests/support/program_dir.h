#pragma once

#include "core/options.h"
#include "core/startup.h"
#include "tests/support/temp_dir.h"

namespace dorvane::test {

// A temporary program folder: AppDir points at it and the settings record starts empty, for the
// lifetime of the object.
class ProgramDir : public TempDir {
 public:
  ProgramDir() {
    AppDir = Path();
    SettingsDir.clear();
    DefaultWallpaperDir.clear();
    WpOptions = TWpOptions{};
  }
  ~ProgramDir() {
    AppDir.clear();
    SettingsDir.clear();
    DefaultWallpaperDir.clear();
    WpOptions = TWpOptions{};
  }
  std::string Settings() const { return Read("dorvane.ini"); }
};

}  // namespace dorvane::test
