#pragma once

#include <cstdint>
#include <string>

namespace dorvane {

// The persisted settings; each field's key in the settings file stands beside it.
struct WallpaperOptions {
  std::string wallpaper_dir;      // WDir: may end in the separator or not
  std::string current_wallpaper;  // WCur: full path, "" when there is none
  uint8_t choice_method = 0;      // WChM: 0 serial, 1 random, anything else keeps the current one
  std::string mask;               // WMask: file patterns, ";" between them; "" for *.bmp
};

inline constexpr uint8_t kChoiceSerial = 0;
inline constexpr uint8_t kChoiceRandom = 1;

// Reads the section "General" of the settings file at `path`; a missing file, section or key gives
// the default (`default_dir`, "", 0, ""). Never fails.
WallpaperOptions LoadOptions(const std::string& path, const std::string& default_dir);

// Writes WDir, WCur and WChM, in this order, each as a separate update of the settings file at
// `path`, and WMask after them when it is not empty (a settings file without it keeps exactly three
// keys). Throws IniWriteError at the first key that cannot be written; keys written before stay
// written. A value holding a line break, which the file cannot hold, is refused before anything is
// written.
void SaveOptions(const std::string& path, const WallpaperOptions& options);

// The settings of a run: the record that the rotation and the main window change, and the file
// each change is saved to at once.
struct Settings {
  std::string path;
  WallpaperOptions options;

  void Save() const { SaveOptions(path, options); }
};

}  // namespace dorvane
