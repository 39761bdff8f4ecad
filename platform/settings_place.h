#pragma once

#include <cstddef>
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

// The longest settings value a read gives back; longer values are cut to it. Windows: 2047
// characters, the profile functions' limit. Linux: no limit, since paths may be longer.
extern const std::size_t kMaxSettingsValueLength;

}  // namespace dorvane::platform
