#include <string>
#include <utility>
#include <vector>

#include "platform/filesystem.h"
#include "platform/linux/xdg_dirs.h"
#include "shell/composed_wallpaper.h"
#include "shell/linux/composed_desktop.h"
#include "shell/linux/cosmic_text.h"
#include "shell/linux/wallpaper.h"

namespace dorvane::shell::linux_desktop {
namespace {

// The folder of cosmic-bg's configuration, as cosmic-config finds it.
Result<std::string> ConfigFolder() {
  const std::string config = platform::xdg::ConfigHome();
  if (config.empty()) {
    return Failure{{}, "neither XDG_CONFIG_HOME nor HOME is set", FailureKind::kNotFound};
  }
  return config + "/cosmic/com.system76.CosmicBackground/v1/";
}

// Each key is written whole under a new name and renamed over the old one: cosmic-bg, watching
// the folder, never reads half a value.
Result<void> WriteKeys(const std::vector<std::pair<std::string, std::string>>& keys) {
  const Result<std::string> folder = ConfigFolder();
  if (!folder) return folder.failure();
  if (Result<void> made = platform::CreateDirectories(*folder); !made) {
    return Failure{{}, made.failure().Describe(), made.failure().kind, made.failure().code};
  }
  for (const auto& [key, value] : keys) {
    // A key that already holds its value (same-on-all, mostly) is left alone: each write costs
    // two flushes to disk, and cosmic-bg has nothing new to read.
    if (const Result<std::string> held = platform::ReadWholeFile(*folder + key);
        held && *held == value) {
      continue;
    }
    if (Result<void> written = platform::ReplaceFileAtomically(*folder + key, value); !written) {
      return Failure{
          {}, written.failure().Describe(), written.failure().kind, written.failure().code};
    }
  }
  return {};
}

// The keys of a layout COSMIC can place itself: "all" for one picture, else an entry per output.
// The value of same-on-all goes last, when every entry it makes count is in place.
Result<void> Show(const WallpaperLayout& layout) {
  const std::string scaling = CosmicScalingMode(layout.fit);
  std::vector<std::pair<std::string, std::string>> keys;
  const bool same_on_all = layout.pictures.size() == 1 && layout.pictures[0].monitor.empty();
  std::vector<std::string> outputs;
  for (const WallpaperLayout::Placed& placed : layout.pictures) {
    const std::string output = placed.monitor.empty() ? "all" : placed.monitor;
    if (!placed.monitor.empty() && !CosmicOutputKeyAllowed(placed.monitor)) {
      return Failure{
          {}, "COSMIC cannot name the output " + placed.monitor, FailureKind::kInvalidData};
    }
    const Result<std::string> entry = CosmicEntryText(output, placed.path, scaling);
    if (!entry) return entry.failure();
    keys.emplace_back(placed.monitor.empty() ? "all" : "output." + placed.monitor, *entry);
    if (!placed.monitor.empty()) outputs.push_back(placed.monitor);
  }
  if (!same_on_all) {
    const Result<std::string> list = CosmicOutputListText(outputs);
    if (!list) return list.failure();
    keys.emplace_back("backgrounds", *list);
  }
  keys.emplace_back("same-on-all", same_on_all ? "true" : "false");
  return WriteKeys(keys);
}

}  // namespace

Result<void> SetWallpaperCosmic(const WallpaperLayout& layout,
                                const std::vector<Monitor>& monitors) {
  if (!CosmicScalingMode(layout.fit).empty()) return Show(layout);
  // Centred, tiled or spanned: each output's picture made at its pixels, stretched 1:1.
  if (monitors.empty()) {
    return Failure{{},
                   "the monitors are not known, so the placement cannot be made",
                   FailureKind::kUnavailable};
  }
  const Result<std::vector<std::string>> composed = ComposeEachMonitor(layout, monitors, "cosmic");
  if (!composed) return composed.failure();
  WallpaperLayout parts{Fit::kStretch, {}};
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    parts.pictures.push_back({monitors[i].name, (*composed)[i]});
  }
  if (Result<void> shown = Show(parts); !shown) {
    DiscardComposed(*composed);
    return shown;
  }
  RemoveComposedExcept(*composed);
  return {};
}

}  // namespace dorvane::shell::linux_desktop
