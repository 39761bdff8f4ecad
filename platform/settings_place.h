#pragma once

#include <cstddef>
#include <string>

namespace dorvane::platform {

// Where the settings of a program whose file lies in `app_dir` are kept.
struct SettingsPlace {
  std::string directory;              // holds "dorvane.ini"; ends in the separator; "" for none
  std::string default_wallpaper_dir;  // the wallpaper directory before one is chosen
};

// A portable copy keeps its settings in its own folder when that folder holds a settings file or
// can take one. An installed copy, and a copy whose folder can do neither, keeps them in the user's
// folder for the program (Linux $XDG_CONFIG_HOME/dorvane/, Windows %APPDATA%\Dorvane\), created
// when missing, with the user's pictures folder as the default wallpaper directory; a settings
// file beside an installed copy is not read. `installed` says which kind of copy lies in
// `app_dir`. When the system names no user folder, a portable copy stays in its own folder and an
// installed copy gets no directory (its settings cannot be written).
SettingsPlace FindSettingsPlace(const std::string& app_dir, bool installed);

// The same for the copy in `app_dir` as IsInstalledCopy judges it.
SettingsPlace FindSettingsPlace(const std::string& app_dir);

// Whether the copy of the program in `app_dir` is an installed one. Linux: a build made for
// installation (DORVANE_INSTALLED_BUILD, the packages'), wherever it lies. Windows: a copy whose
// folder holds the installer's mark, kInstallerMarkName.
bool IsInstalledCopy(const std::string& app_dir);

// The file the Windows installer puts beside the program it installed.
inline constexpr char kInstallerMarkName[] = "dorvane-installed.txt";

// The longest settings value a read gives back; longer values are cut to it. Windows: 2047
// characters, the profile functions' limit. Linux: no limit, since paths may be longer.
extern const std::size_t kMaxSettingsValueLength;

}  // namespace dorvane::platform
