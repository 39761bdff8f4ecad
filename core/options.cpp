#include "core/options.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "base/errors.h"
#include "core/ini_text.h"
#include "platform/filesystem.h"
#include "platform/legacy_text.h"
#include "platform/settings_place.h"

namespace dorvane {

namespace {

constexpr const char* kSection = "General";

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
}

StoredKeys StoredIn(const std::string& text) {
  const std::size_t limit = platform::kMaxSettingsValueLength;
  return {ini::ReadValue(text, kSection, "WDir", limit),
          ini::ReadValue(text, kSection, "WCur", limit),
          ini::ReadValue(text, kSection, "WChM", limit),
          ini::ReadValue(text, kSection, "WMask", limit)};
}

std::string TextValue(const std::optional<std::string>& stored, const std::string& absent) {
  return platform::SettingsValueText(stored.value_or(absent));
}

uint8_t MethodValue(const std::optional<std::string>& stored) {
  const int32_t number = stored ? ini::ParseInteger(*stored).value_or(0) : 0;
  return static_cast<uint8_t>(static_cast<uint32_t>(number) & 0xFFu);
}

// One key of the record: its name, its value as read and as written, and its place in the record
// and in StoredKeys and OptionsChange; in the order a save writes them.
struct Key {
  const char* name;
  std::optional<std::string> StoredKeys::*stored;
  void (*take)(WallpaperOptions&, const std::optional<std::string>&,
               const std::string& default_dir);
  std::string (*text)(const WallpaperOptions&);
  bool (*changed)(const OptionsChange&);
};

const std::array<Key, 4>& Keys() {
  static const std::array<Key, 4> keys = {{
      {"WDir", &StoredKeys::wallpaper_dir,
       [](WallpaperOptions& o, const std::optional<std::string>& v,
          const std::string& default_dir) { o.wallpaper_dir = TextValue(v, default_dir); },
       [](const WallpaperOptions& o) { return o.wallpaper_dir; },
       [](const OptionsChange& c) { return c.wallpaper_dir.has_value(); }},
      {"WCur", &StoredKeys::current_wallpaper,
       [](WallpaperOptions& o, const std::optional<std::string>& v, const std::string&) {
         o.current_wallpaper = TextValue(v, "");
       },
       [](const WallpaperOptions& o) { return o.current_wallpaper; },
       [](const OptionsChange& c) { return c.current_wallpaper.has_value(); }},
      {"WChM", &StoredKeys::choice_method,
       [](WallpaperOptions& o, const std::optional<std::string>& v, const std::string&) {
         o.choice_method = MethodValue(v);
       },
       [](const WallpaperOptions& o) { return std::to_string(o.choice_method); },
       [](const OptionsChange& c) { return c.choice_method.has_value(); }},
      {"WMask", &StoredKeys::mask,
       [](WallpaperOptions& o, const std::optional<std::string>& v, const std::string&) {
         o.mask = TextValue(v, "");
       },
       [](const WallpaperOptions& o) { return o.mask; },
       [](const OptionsChange& c) { return c.mask.has_value(); }},
  }};
  return keys;
}

// A save leaves WMask out while it is empty: a settings file without it keeps exactly three keys.
bool Written(const Key& key, const WallpaperOptions& options) {
  return std::string_view(key.name) != "WMask" || !options.mask.empty();
}

WallpaperOptions OptionsFrom(const StoredKeys& stored, const std::string& default_dir) {
  WallpaperOptions options;
  for (const Key& key : Keys()) key.take(options, stored.*key.stored, default_dir);
  return options;
}

// Writes the record, each key as an update of its own; returns the text of the last update.
std::string WriteOptions(const std::string& path, const WallpaperOptions& options) {
  RefuseLineBreaks(path, options);
  std::string text;
  for (const Key& key : Keys()) {
    if (!Written(key, options)) continue;
    text = WithValue(path, ReadToUpdate(path), key.name, key.text(options));
    PutInPlace(path, text);
  }
  return text;
}

}  // namespace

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
  RefuseLineBreaks(path, options);
  std::string text = ReadToUpdate(path);
  const StoredKeys now = StoredIn(text);
  for (const Key& key : Keys()) {
    const std::optional<std::string>& held = now.*key.stored;
    if (!key.changed(change) && stored && held != (*stored).*key.stored) {
      key.take(options, held, default_dir);  // someone else's since this run read it
      continue;
    }
    if (Written(key, options)) text = WithValue(path, text, key.name, key.text(options));
  }
  PutInPlace(path, text);
  stored = StoredIn(text);
}

}  // namespace dorvane
