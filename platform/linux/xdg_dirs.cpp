#include "platform/linux/xdg_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/filesystem.h"

namespace dorvane::platform::xdg {

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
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
  std::istringstream lines(text);
  std::string line;
  std::string value;
  while (std::getline(lines, line)) {
    const std::string key = "XDG_PICTURES_DIR=";
    if (line.rfind(key, 0) != 0) continue;
    value = line.substr(key.size());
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
