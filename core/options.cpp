#include "core/options.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "base/errors.h"
#include "core/fit_text.h"
#include "core/ini_text.h"
#include "platform/filesystem.h"
#include "platform/legacy_text.h"
#include "platform/settings_place.h"

namespace dorvane {

namespace {

constexpr const char* kSection = "General";
constexpr const char* kDirPrefix = "WDir.";
constexpr const char* kCurrentPrefix = "WCur.";

// The file's text before an update. A file that is there but cannot be read is left alone: rebuilt
// from nothing, it would lose its other lines.
std::string ReadToUpdate(const std::string& path) {
  Result<std::string> text = platform::ReadFileToUpdate(path);
  if (!text) {
    // A refusal of the platform's own (code 0: a link it does not follow) says why.
    throw IniWriteError(
        path, text.failure().code == 0 ? text.failure().reason : "the file cannot be read");
  }
  return std::move(*text);
}

// `text` with `key` set to `value`.
std::string WithValue(const std::string& path, const std::string& text, const char* key,
                      const std::string& value) {
  std::optional<std::string> updated = ini::UpdateValue(text, kSection, key, value);
  if (!updated)
    throw IniWriteError(path, std::string("the value of ") + key + " holds a line break");
  return std::move(*updated);
}

void PutInPlace(const std::string& path, const std::string& text) {
  if (const Result<void> replaced = platform::ReplaceFileAtomically(path, text); !replaced) {
    throw IniWriteError(path, replaced.failure().code == 0 ? replaced.failure().reason : "");
  }
}

// A line break would end the value's line in the file and start lines of its own: such a save
// is refused whole, before any key is written.
void RefuseLineBreaks(const std::string& path, const WallpaperOptions& options) {
  auto refuse_line_break = [&path](const char* key, const std::string& value) {
    if (ini::HoldsLineBreak(value)) {
      throw IniWriteError(path, std::string("the value of ") + key + " holds a line break");
    }
  };
  refuse_line_break("WDir", options.wallpaper_dir);
  refuse_line_break("WCur", options.current_wallpaper);
  refuse_line_break("WMask", options.mask);
  for (const auto* settings : {&options.monitor_dirs, &options.monitor_current}) {
    const char* prefix = settings == &options.monitor_dirs ? kDirPrefix : kCurrentPrefix;
    for (const MonitorSetting& setting : *settings) {
      if (!HoldableMonitorName(setting.monitor)) {
        throw IniWriteError(path, "no key can name the monitor " + setting.monitor);
      }
      refuse_line_break((prefix + setting.monitor).c_str(), setting.value);
    }
  }
}

std::vector<MonitorSetting> Prefixed(const std::string& text, const char* prefix) {
  std::vector<MonitorSetting> settings;
  for (ini::NamedValue& read :
       ini::ReadPrefixedValues(text, kSection, prefix, platform::kMaxSettingsValueLength)) {
    settings.push_back({std::move(read.name), std::move(read.value)});
  }
  return settings;
}

// The value `settings` gives `monitor`, as read; nothing when it names none.
std::optional<std::string> ValueOf(const std::vector<MonitorSetting>& settings,
                                   const std::string& monitor) {
  for (const MonitorSetting& setting : settings) {
    if (setting.monitor == monitor) return setting.value;
  }
  return std::nullopt;
}

// What a stored value of a monitor means: "" for none.
std::string MonitorValue(const std::optional<std::string>& stored) {
  return stored ? platform::SettingsValueText(*stored) : std::string();
}

// The record's settings of the monitors from those stored: "" values, which mean none, left out.
std::vector<MonitorSetting> Settled(const std::vector<MonitorSetting>& stored) {
  std::vector<MonitorSetting> settings;
  for (const MonitorSetting& setting : stored) {
    std::string value = MonitorValue(setting.value);
    if (!value.empty()) settings.push_back({setting.monitor, std::move(value)});
  }
  return settings;
}

// Gives `monitor` the value `value` in `settings`; "" takes it out.
void SetMonitorValue(std::vector<MonitorSetting>& settings, const std::string& monitor,
                     std::string value) {
  for (auto it = settings.begin(); it != settings.end(); ++it) {
    if (it->monitor != monitor) continue;
    if (value.empty()) {
      settings.erase(it);
    } else {
      it->value = std::move(value);
    }
    return;
  }
  if (!value.empty()) settings.push_back({monitor, std::move(value)});
}

StoredKeys StoredIn(const std::string& text) {
  const std::size_t limit = platform::kMaxSettingsValueLength;
  return {ini::ReadValue(text, kSection, "WDir", limit),
          ini::ReadValue(text, kSection, "WCur", limit),
          ini::ReadValue(text, kSection, "WChM", limit),
          ini::ReadValue(text, kSection, "WMask", limit),
          ini::ReadValue(text, kSection, "WFit", limit),
          ini::ReadValue(text, kSection, "WEach", limit),
          Prefixed(text, kDirPrefix),
          Prefixed(text, kCurrentPrefix)};
}

std::string TextValue(const std::optional<std::string>& stored, const std::string& absent) {
  return platform::SettingsValueText(stored.value_or(absent));
}

uint8_t MethodValue(const std::optional<std::string>& stored) {
  const int32_t number = stored ? ini::ParseInteger(*stored).value_or(0) : 0;
  return static_cast<uint8_t>(static_cast<uint32_t>(number) & 0xFFu);
}

// One key of the record: its name, its value as read and as written, and its place in the record
// and in StoredKeys and OptionsChange; in the order a save writes them. A key of several monitors
// is written only where the file does not hold its value already.
struct Key {
  const char* name;
  bool of_monitors;
  std::optional<std::string> StoredKeys::*stored;
  void (*take)(WallpaperOptions&, const std::optional<std::string>&,
               const std::string& default_dir);
  std::string (*text)(const WallpaperOptions&);
  bool (*changed)(const OptionsChange&);
};

const std::array<Key, 6>& Keys() {
  static const std::array<Key, 6> keys = {{
      {"WDir", false, &StoredKeys::wallpaper_dir,
       [](WallpaperOptions& o, const std::optional<std::string>& v,
          const std::string& default_dir) { o.wallpaper_dir = TextValue(v, default_dir); },
       [](const WallpaperOptions& o) { return o.wallpaper_dir; },
       [](const OptionsChange& c) { return c.wallpaper_dir.has_value(); }},
      {"WCur", false, &StoredKeys::current_wallpaper,
       [](WallpaperOptions& o, const std::optional<std::string>& v, const std::string&) {
         o.current_wallpaper = TextValue(v, "");
       },
       [](const WallpaperOptions& o) { return o.current_wallpaper; },
       [](const OptionsChange& c) { return c.current_wallpaper.has_value(); }},
      {"WChM", false, &StoredKeys::choice_method,
       [](WallpaperOptions& o, const std::optional<std::string>& v, const std::string&) {
         o.choice_method = MethodValue(v);
       },
       [](const WallpaperOptions& o) { return std::to_string(o.choice_method); },
       [](const OptionsChange& c) { return c.choice_method.has_value(); }},
      {"WMask", false, &StoredKeys::mask,
       [](WallpaperOptions& o, const std::optional<std::string>& v, const std::string&) {
         o.mask = TextValue(v, "");
       },
       [](const WallpaperOptions& o) { return o.mask; },
       [](const OptionsChange& c) { return c.mask.has_value(); }},
      {"WFit", true, &StoredKeys::fit,
       [](WallpaperOptions& o, const std::optional<std::string>& v, const std::string&) {
         o.fit = FitFromText(v.value_or(""));
       },
       [](const WallpaperOptions& o) { return FitText(o.fit); },
       [](const OptionsChange& c) { return c.fit.has_value(); }},
      {"WEach", true, &StoredKeys::each_monitor,
       [](WallpaperOptions& o, const std::optional<std::string>& v, const std::string&) {
         o.each_monitor = MethodValue(v) == 1;  // read as WChM is
       },
       [](const WallpaperOptions& o) { return std::string(o.each_monitor ? "1" : "0"); },
       [](const OptionsChange& c) { return c.each_monitor.has_value(); }},
  }};
  return keys;
}

// Whether a save writes `key` over `held`, what the file holds. It leaves WMask out while it is
// empty, and a key of several monitors where the file means the same already: a settings file
// without them keeps exactly three keys.
bool Written(const Key& key, const WallpaperOptions& options,
             const std::optional<std::string>& held) {
  if (key.of_monitors) {
    WallpaperOptions as_held;
    key.take(as_held, held, std::string());
    return key.text(as_held) != key.text(options);
  }
  return std::string_view(key.name) != "WMask" || !options.mask.empty();
}

WallpaperOptions OptionsFrom(const StoredKeys& stored, const std::string& default_dir) {
  WallpaperOptions options;
  for (const Key& key : Keys()) key.take(options, stored.*key.stored, default_dir);
  options.monitor_dirs = Settled(stored.monitor_dirs);
  options.monitor_current = Settled(stored.monitor_current);
  return options;
}

// `text` with each monitor's folder as `dirs` gives it, written where the file means another.
std::string WithMonitorDirs(const std::string& path, std::string text,
                            const std::vector<MonitorSetting>& dirs) {
  const std::vector<MonitorSetting> held = Prefixed(text, kDirPrefix);
  auto write = [&](const std::string& monitor, const std::string& value) {
    if (MonitorValue(ValueOf(held, monitor)) == value) return;
    std::optional<std::string> updated =
        ini::UpdatePrefixedValue(text, kSection, kDirPrefix, monitor, value);
    if (!updated) throw IniWriteError(path, "the folder of " + monitor + " holds a line break");
    text = std::move(*updated);
  };
  for (const MonitorSetting& dir : dirs) write(dir.monitor, dir.value);
  for (const MonitorSetting& dir : held) {
    if (!ValueOf(dirs, dir.monitor)) write(dir.monitor, std::string());
  }
  return text;
}

// `text` with the WCur.NAME keys of `current`, in its order: the keys the file holds are updated in
// place while they name the same monitors in the same order, and written anew otherwise.
std::string WithMonitorCurrent(const std::string& path, std::string text,
                               const std::vector<MonitorSetting>& current) {
  const std::vector<MonitorSetting> held = Settled(Prefixed(text, kCurrentPrefix));
  const bool same_monitors = std::equal(
      held.begin(), held.end(), current.begin(), current.end(),
      [](const MonitorSetting& a, const MonitorSetting& b) { return a.monitor == b.monitor; });
  if (!same_monitors) text = ini::RemovePrefixedValues(text, kSection, kCurrentPrefix);
  for (const MonitorSetting& shown : current) {
    if (same_monitors && MonitorValue(ValueOf(held, shown.monitor)) == shown.value) continue;
    std::optional<std::string> updated =
        ini::UpdatePrefixedValue(text, kSection, kCurrentPrefix, shown.monitor, shown.value);
    if (!updated)
      throw IniWriteError(path, "the picture of " + shown.monitor + " holds a line break");
    text = std::move(*updated);
  }
  return text;
}

// `text` with the keys of several monitors written where the file does not hold them already.
std::string WithMonitorKeys(const std::string& path, std::string text,
                            const WallpaperOptions& options) {
  const StoredKeys held = StoredIn(text);
  for (const Key& key : Keys()) {
    if (key.of_monitors && Written(key, options, held.*key.stored)) {
      text = WithValue(path, text, key.name, key.text(options));
    }
  }
  text = WithMonitorDirs(path, std::move(text), options.monitor_dirs);
  return WithMonitorCurrent(path, std::move(text), options.monitor_current);
}

// Writes the record in one read and one replacement of the file: the keys are updated in the text
// one after the other, as separate updates would leave it, and the result goes to disk once.
// Returns the text the file ends with.
std::string WriteOptions(const std::string& path, const WallpaperOptions& options) {
  RefuseLineBreaks(path, options);
  std::string text = ReadToUpdate(path);
  for (const Key& key : Keys()) {
    if (key.of_monitors || !Written(key, options, std::nullopt)) continue;
    text = WithValue(path, text, key.name, key.text(options));
  }
  text = WithMonitorKeys(path, std::move(text), options);
  PutInPlace(path, text);
  return text;
}

}  // namespace

bool HoldableMonitorName(std::string_view name) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
  return !name.empty() && name.find_first_of("=\r\n") == std::string_view::npos &&
         !blank(name.back());
}

WallpaperOptions LoadOptions(const std::string& path, const std::string& default_dir) {
  return OptionsFrom(StoredIn(platform::ReadWholeFile(path).value_or(std::string())), default_dir);
}

void SaveOptions(const std::string& path, const WallpaperOptions& options) {
  WriteOptions(path, options);
}

Settings Settings::Load(const std::string& path, const std::string& default_dir) {
  const StoredKeys keys = StoredIn(platform::ReadWholeFile(path).value_or(std::string()));
  return {path, OptionsFrom(keys, default_dir), default_dir, keys};
}

void Settings::Save() {
  stored = StoredIn(WriteOptions(path, options));
}

void Settings::Apply(const OptionsChange& change) {
  if (change.wallpaper_dir) options.wallpaper_dir = *change.wallpaper_dir;
  if (change.current_wallpaper) options.current_wallpaper = *change.current_wallpaper;
  if (change.choice_method) options.choice_method = *change.choice_method;
  if (change.mask) options.mask = *change.mask;
  if (change.fit) options.fit = *change.fit;
  if (change.each_monitor) options.each_monitor = *change.each_monitor;
  if (change.monitor_dir) {
    SetMonitorValue(options.monitor_dirs, change.monitor_dir->monitor, change.monitor_dir->value);
  }
  RefuseLineBreaks(path, options);
  std::string text = ReadToUpdate(path);
  const StoredKeys now = StoredIn(text);
  for (const Key& key : Keys()) {
    const std::optional<std::string>& held = now.*key.stored;
    if (!key.changed(change) && stored && held != (*stored).*key.stored) {
      key.take(options, held, default_dir);  // someone else's since this run read it
      continue;
    }
    if (!key.of_monitors && Written(key, options, held)) {
      text = WithValue(path, text, key.name, key.text(options));
    }
  }
  if (stored) {
    // The same rule for each monitor's folder, and for the pictures of the monitors as a whole.
    const StoredKeys& before = *stored;
    for (const auto* list : {&now.monitor_dirs, &before.monitor_dirs}) {
      for (const MonitorSetting& dir : *list) {
        const std::optional<std::string> held = ValueOf(now.monitor_dirs, dir.monitor);
        if ((change.monitor_dir && change.monitor_dir->monitor == dir.monitor) ||
            held == ValueOf(before.monitor_dirs, dir.monitor)) {
          continue;
        }
        SetMonitorValue(options.monitor_dirs, dir.monitor, MonitorValue(held));
      }
    }
    if (now.monitor_current != before.monitor_current) {
      options.monitor_current = Settled(now.monitor_current);
    }
  }
  text = WithMonitorKeys(path, std::move(text), options);
  PutInPlace(path, text);
  stored = StoredIn(text);
}

}  // namespace dorvane
