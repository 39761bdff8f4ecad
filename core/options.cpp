#include "core/options.h"

#include <optional>

#include "base/errors.h"
#include "core/ini_text.h"
#include "platform/filesystem.h"
#include "platform/legacy_text.h"
#include "platform/settings_place.h"

namespace dorvane {

namespace {

constexpr const char* kSection = "General";

// One profile update: re-read the file, change one key, put the result in place. A file that is
// there but cannot be read is left alone: rebuilt from nothing, it would lose its other lines.
void WriteKey(const std::string& path, const char* key, const std::string& value) {
  const Result<std::string> text = platform::ReadFileToUpdate(path);
  if (!text) {
    // A refusal of the platform's own (code 0: a link it does not follow) says why.
    throw IniWriteError(
        path, text.failure().code == 0 ? text.failure().reason : "the file cannot be read");
  }
  const std::optional<std::string> updated = ini::UpdateValue(*text, kSection, key, value);
  if (!updated)
    throw IniWriteError(path, std::string("the value of ") + key + " holds a line break");
  if (const Result<void> replaced = platform::ReplaceFileAtomically(path, *updated); !replaced) {
    throw IniWriteError(path, replaced.failure().code == 0 ? replaced.failure().reason : "");
  }
}

}  // namespace

WallpaperOptions LoadOptions(const std::string& path, const std::string& default_dir) {
  const std::string text = platform::ReadWholeFile(path).value_or(std::string());
  const std::size_t limit = platform::kMaxSettingsValueLength;
  WallpaperOptions options;
  options.wallpaper_dir = platform::SettingsValueText(
      ini::ReadValue(text, kSection, "WDir", limit).value_or(default_dir));
  options.current_wallpaper = platform::SettingsValueText(
      ini::ReadValue(text, kSection, "WCur", limit).value_or(std::string()));
  const std::optional<std::string> method = ini::ReadValue(text, kSection, "WChM", limit);
  const int32_t number = method ? ini::ParseInteger(*method).value_or(0) : 0;
  options.choice_method = static_cast<uint8_t>(static_cast<uint32_t>(number) & 0xFFu);
  options.mask = platform::SettingsValueText(
      ini::ReadValue(text, kSection, "WMask", limit).value_or(std::string()));
  return options;
}

void SaveOptions(const std::string& path, const WallpaperOptions& options) {
  // A line break would end the value's line in the file and start lines of its own: such a save
  // is refused whole, before any key is written.
  auto refuse_line_break = [&path](const char* key, const std::string& value) {
    if (ini::HoldsLineBreak(value)) {
      throw IniWriteError(path, std::string("the value of ") + key + " holds a line break");
    }
  };
  refuse_line_break("WDir", options.wallpaper_dir);
  refuse_line_break("WCur", options.current_wallpaper);
  refuse_line_break("WMask", options.mask);
  WriteKey(path, "WDir", options.wallpaper_dir);
  WriteKey(path, "WCur", options.current_wallpaper);
  WriteKey(path, "WChM", std::to_string(options.choice_method));
  if (!options.mask.empty()) WriteKey(path, "WMask", options.mask);
}

}  // namespace dorvane
