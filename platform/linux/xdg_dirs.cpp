/*
 * Finds the user's home, configuration, cache and pictures directories from environment variables,
 * the password database and the user-dirs.dirs file. HomeDirectory feeds the others. When it
 * returns empty they return empty too, unless an absolute XDG variable or a path from
 * user-dirs.dirs already gives the answer.
 */
#include "platform/linux/xdg_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"

namespace dorvane::platform::xdg {

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when the system sets no bound, hence the 16384-byte fallback.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry;
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return std::string();
}

std::string ConfigHome() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the base directory convention requires.
  if (config != nullptr && config[0] == '/') return config;
  const std::string home = HomeDirectory();
  return home.empty() ? std::string() : home + "/.config";
}

std::string CacheHome() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache != nullptr && cache[0] == '/') return cache;
  const std::string home = HomeDirectory();
  return home.empty() ? std::string() : home + "/.cache";
}

std::string PicturesDirectoryFromUserDirs(const std::string& text, const std::string& home) {
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
  std::string value;
  // Line by line, without a stream: the program body would otherwise link the locales of the C++
  // library and build them at every start.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = std::string_view(text).substr(start, end - start);
    // When no newline remains, end is text.size(), so start moves past the end and the loop stops.
    start = end + 1;
    if (!line.starts_with(kKey)) continue;
    // There is no break, so a later XDG_PICTURES_DIR line replaces an earlier one and the last
    // wins. Example: XDG_PICTURES_DIR="$HOME/Pics" with home /home/u gives /home/u/Pics.
    value = std::string(line.substr(kKey.size()));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
  }
  // Only absolute paths and $HOME-relative ones are valid in the file.
  return !value.empty() && value.front() == '/' ? value : std::string();
}

std::string PicturesDirectory() {
  const std::string home = HomeDirectory();
  const std::string config = ConfigHome();
  if (!config.empty()) {
    if (auto text = ReadWholeFile(config + "/user-dirs.dirs")) {
      std::string pictures = PicturesDirectoryFromUserDirs(*text, home);
      if (!pictures.empty()) return pictures;
    }
  }
  return home.empty() ? std::string() : home + "/Pictures";
}

}  // namespace dorvane::platform::xdg
