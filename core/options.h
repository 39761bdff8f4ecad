#pragma once

#include <cstdint>
#include <string>

namespace dorvane {

// The persisted settings.
struct TWpOptions {
  std::string WDir;   // wallpaper directory; may end in the separator or not
  std::string WCur;   // full path of the current wallpaper, "" when there is none
  uint8_t WChM = 0;   // choice method: 0 serial, 1 random, anything else keeps the current one
  std::string WMask;  // file patterns of the wallpaper directory, ";" between them; "" for *.bmp
};

inline constexpr uint8_t kChoiceSerial = 0;
inline constexpr uint8_t kChoiceRandom = 1;

// The one settings record of the process.
extern TWpOptions WpOptions;

// Where the settings file lies and the wallpaper directory before one is chosen; set by start-up.
// Empty stands for AppDir: the settings live beside the program.
extern std::string SettingsDir;
extern std::string DefaultWallpaperDir;

// Path of the settings file, "dorvane.ini" in SettingsDir.
std::string SettingsFilePath();

// Reads the section "General" of the settings file into WpOptions; missing file, section or key
// give the defaults (DefaultWallpaperDir, "", 0). Never fails.
void LoadOptions();

// Writes WDir, WCur and WChM, in this order, each as a separate update of the settings file, and
// WMask after them when it is not empty (a settings file without it keeps exactly three keys).
// Throws IniWriteError at the first key that cannot be written; keys written before stay written.
// A value holding a line break, which the file cannot hold, is refused before anything is written.
void SaveOptions();

}  // namespace dorvane
