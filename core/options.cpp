#include "core/options.h"

#include <optional>

#include "core/errors.h"
#include "core/ini_text.h"
#include "core/startup.h"
#include "platform/filesystem.h"
#include "platform/legacy_text.h"

namespace dorvane {

TWpOptions WpOptions;
std::string SettingsDir;
std::string DefaultWallpaperDir;

namespace {

constexpr const char* kSection = "General";

std::string ReadSettingsText(const std::string& path) {
  return platform::ReadWholeFile(path).value_or(std::string());
}

// One profile update: re-read the file, change one key, put the result in place atomically.
void WriteKey(const std::string& path, const char* key, const std::string& value) {
  std::string text = ini::UpdateValue(ReadSettingsText(path), kSection, key, value);
  if (!platform::ReplaceFileAtomically(path, text)) throw IniWriteError(path);
}

}  // namespace

std::string SettingsFilePath() {
  return (SettingsDir.empty() ? AppDir : SettingsDir) + "dorvane.ini";
}

void LoadOptions() {
  const std::string text = ReadSettingsText(SettingsFilePath());
  WpOptions.WDir = platform::SettingsValueText(
      ini::ReadValue(text, kSection, "WDir")
          .value_or(DefaultWallpaperDir.empty() ? AppDir : DefaultWallpaperDir));
  WpOptions.WCur =
      platform::SettingsValueText(ini::ReadValue(text, kSection, "WCur").value_or(std::string()));
  const std::optional<std::string> method = ini::ReadValue(text, kSection, "WChM");
  const int32_t number = method ? ini::ParseInteger(*method).value_or(0) : 0;
  WpOptions.WChM = static_cast<uint8_t>(static_cast<uint32_t>(number) & 0xFFu);
}

void SaveOptions() {
  const std::string path = SettingsFilePath();
  WriteKey(path, "WDir", WpOptions.WDir);
  WriteKey(path, "WCur", WpOptions.WCur);
  WriteKey(path, "WChM", std::to_string(WpOptions.WChM));
}

}  // namespace dorvane
