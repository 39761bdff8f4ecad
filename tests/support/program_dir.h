#pragma once

#include <string>

#include "tests/support/temp_dir.h"

namespace dorvane::test {

// A temporary program folder, where the settings file lies beside the program.
class ProgramDir : public TempDir {
 public:
  // The settings file's path in the folder.
  std::string SettingsPath() const { return Path() + "dorvane.ini"; }
  // What the settings file holds.
  std::string Settings() const { return Read("dorvane.ini"); }
};

}  // namespace dorvane::test
