#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/placement.h"

namespace dorvane {

// A setting of one monitor, kept under the base key, a dot and the monitor's name as the system
// gives it ("WDir.HDMI-1").
struct MonitorSetting {
  std::string monitor;
  std::string value;
  bool operator==(const MonitorSetting&) const = default;
};

// The persisted settings; each field's key in the settings file stands beside it.
struct WallpaperOptions {
  std::string wallpaper_dir;      // WDir: may end in the separator or not
  std::string current_wallpaper;  // WCur: full path, "" when there is none
  uint8_t choice_method = 0;      // WChM: 0 serial, 1 random, anything else keeps the current one
  std::string mask;               // WMask: file patterns, ";" between them; "" for *.bmp
  // The settings of several monitors; absent or empty, the program does what it did without them.
  Fit fit = Fit::kDesktop;    // WFit: fill, fit, stretch, center, tile, span; other: the desktop's
  bool each_monitor = false;  // WEach: 1 gives each monitor its own picture
  // WDir.NAME: the folder that monitor takes from. WCur.NAME: the picture that monitor shows, in
  // the order the last rotation of a picture per monitor placed them (the serial rotation goes on
  // after the last one of each folder). Names compare exactly; an empty value is as none, so the
  // lists hold none.
  std::vector<MonitorSetting> monitor_dirs = {};
  std::vector<MonitorSetting> monitor_current = {};
};

// Whether `name` can follow "WDir." or "WCur." in a key of the settings file: not empty, without a
// line break or "=", and without blanks at its end (reading would drop them).
bool HoldableMonitorName(std::string_view name);

inline constexpr uint8_t kChoiceSerial = 0;
inline constexpr uint8_t kChoiceRandom = 1;

// Reads the section "General" of the settings file at `path`; a missing file, section or key gives
// the default (`default_dir`, "", 0, ""). Never fails.
WallpaperOptions LoadOptions(const std::string& path, const std::string& default_dir);

// Writes WDir, WCur and WChM, in this order, into the settings file at `path`, and WMask after
// them when it is not empty (a settings file without it keeps exactly three keys). The keys of
// several monitors (WFit, WEach, WDir.NAME, WCur.NAME) follow, each only where the file does not
// hold its value already (absent and "" read alike), so that a file without them gets none until
// one is chosen; the WCur.NAME keys end as exactly those of the record, in its order. The file is
// read once and replaced once, whole: it ends byte for byte as updates of one key after the other
// would leave it, and a crash leaves it as it was or as the save made it. Throws IniWriteError when
// it cannot be read or replaced, the file then left as it was. A value holding a line break, or a
// monitor name no key can hold, is refused before anything is written.
void SaveOptions(const std::string& path, const WallpaperOptions& options);

// A change of some settings: each key given gets its value, the others stay.
struct OptionsChange {
  std::optional<std::string> wallpaper_dir = std::nullopt;
  std::optional<std::string> current_wallpaper = std::nullopt;
  std::optional<uint8_t> choice_method = std::nullopt;
  std::optional<std::string> mask = std::nullopt;
  std::optional<Fit> fit = std::nullopt;
  std::optional<bool> each_monitor = std::nullopt;
  // One monitor's folder; "" gives it the wallpaper directory again.
  std::optional<MonitorSetting> monitor_dir = std::nullopt;
};

// The keys' values as a settings file holds them, as they read (nothing for a missing key; every
// key of a monitor, "" values too, in the order of the file).
struct StoredKeys {
  std::optional<std::string> wallpaper_dir;
  std::optional<std::string> current_wallpaper;
  std::optional<std::string> choice_method;
  std::optional<std::string> mask;
  std::optional<std::string> fit = std::nullopt;
  std::optional<std::string> each_monitor = std::nullopt;
  std::vector<MonitorSetting> monitor_dirs = {};
  std::vector<MonitorSetting> monitor_current = {};
  bool operator==(const StoredKeys&) const = default;
};

// The settings of a run: the record that the rotation and the main window change, and the file
// each change is saved to at once.
struct Settings {
  std::string path;
  WallpaperOptions options;
  // What `options` came from: the default of WDir, and the keys as the file held them when this
  // run last read or wrote it. Nothing when `options` was not read from the file: a save then
  // writes every key from `options`.
  std::string default_dir = {};
  std::optional<StoredKeys> stored = std::nullopt;

  // The settings in the file at `path`, as LoadOptions reads them.
  static Settings Load(const std::string& path, const std::string& default_dir);

  // Writes every key from `options`, as SaveOptions does.
  void Save();

  // Applies `change` to `options` and saves it in one update of the file: the keys it names are
  // written; every other key is written from `options` where the file still holds what this run
  // last read or wrote, and left as the file holds it where someone else (the timed rotation, a
  // hand edit) changed it since, its value then taken into `options`. With nobody else writing,
  // the file ends as Save would leave it. Each monitor's folder counts as a key of its own; the
  // WCur.NAME keys count as one. Failures as SaveOptions; `options` keeps the change.
  void Apply(const OptionsChange& change);
};

}  // namespace dorvane
