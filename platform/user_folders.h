#pragma once

#include <string>

// The system's answers that decide where the settings live (settings_place.h), one implementation
// per system.
namespace dorvane::platform {

// The user's folder for the program's settings, ending in the separator, not made: Linux
// $XDG_CONFIG_HOME/dorvane/ (HOME/.config/dorvane/), Windows %APPDATA%\Dorvane\. "" when the
// system names no such place.
std::string UserSettingsFolder();

// The user's pictures folder, ending in the separator; "" when the system names none.
std::string UserPicturesFolder();

// True when a new file can be made in the folder `dir` now.
bool FolderTakesNewFile(const std::string& dir);

}  // namespace dorvane::platform
