/*
 * Finds a live sway session for a process started without one, by scanning the runtime folder for
 * this user's sway IPC sockets and probing each with a connect. AdoptSessionEnvironment calls
 * FindSwaySocket only when no session variable is set. It then sets SWAYSOCK for the rest of the
 * process.
 */
#include "shell/linux/session_finder.h"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "shell/linux/desktop_detect.h"

namespace dorvane::shell::linux_desktop {

namespace {

// Whether something listens on the stream socket at `path`: a sway that ended leaves its socket.
bool Answers(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must hold the path and its terminating NUL; a longer path cannot be reached, so it
  // counts as not answering.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connected =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

}  // namespace

std::string FindSwaySocket(const std::string& runtime_dir) {
  if (runtime_dir.empty()) return std::string();
  DIR* dir = ::opendir(runtime_dir.c_str());
  if (dir == nullptr) return std::string();
  const std::string prefix = "sway-ipc." + std::to_string(::getuid()) + ".";
  std::string newest;
  long newest_time = -1;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || !name.ends_with(".sock")) continue;
    const std::string path = runtime_dir + "/" + std::string(name);
    struct stat info;
    // lstat refuses a symlink left in the folder; only a socket that this user owns counts.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != ::getuid()) {
      continue;
    }
    // The newer modification time wins, and on a tie the entry read first stays. The connect is
    // tried only for a candidate that would win, so older sockets are never probed once a newer
    // one answered.
    if (info.st_mtime > newest_time && Answers(path)) {
      newest = path;
      newest_time = info.st_mtime;
    }
  }
  ::closedir(dir);
  return newest;
}

void AdoptSessionEnvironment() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "XDG_CURRENT_DESKTOP"}) {
    if (!ProcessEnv(variable).empty()) return;
  }
  if (const std::string socket = FindSwaySocket(ProcessEnv("XDG_RUNTIME_DIR")); !socket.empty()) {
    ::setenv("SWAYSOCK", socket.c_str(), 1);
  }
}

}  // namespace dorvane::shell::linux_desktop
