#pragma once

#include <string>

namespace dorvane::platform {

// Where the settings of a program whose file lies in `app_dir` are kept.
struct SettingsPlace {
  std::string directory;              // holds "dorvane.ini"; ends in the separator
  std::string default_wallpaper_dir;  // the wallpaper directory before one is chosen
};

// Windows: always the program's own directory. Linux: the program's directory when it holds a
// settings file or can take one; otherwise (a system-wide installation) the user's
// $XDG_CONFIG_HOME/dorvane/, created when missing, with the user's pictures folder as the default
// wallpaper directory.
SettingsPlace FindSettingsPlace(const std::string& app_dir);

}  // namespace dorvane::platform
