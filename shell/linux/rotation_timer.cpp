#include "shell/linux/rotation_timer.h"

#include <glib.h>
#include <sys/stat.h>

#include <vector>

#include "platform/filesystem.h"
#include "shell/linux/desktop_detect.h"
#include "shell/linux/glib_owners.h"

namespace dorvane::shell::linux_desktop {

namespace {

constexpr const char kTimer[] = "dorvane-rotate.timer";

// The variables a run of the service needs to find the graphical session.
constexpr const char* kSessionVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK",
                                             "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE"};

std::string UserUnitFolder() {
  std::string config = ProcessEnv("XDG_CONFIG_HOME");
  if (config.empty() || config.front() != '/') {
    const std::string home = ProcessEnv("HOME");
    if (home.empty()) return std::string();
    config = home + "/.config";
  }
  return config + "/systemd/user/";
}

// Runs `systemctl --user ARGUMENTS...` and waits for it.
Result<void> Systemctl(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"systemctl", "--user"});
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::string command;
  for (const std::string& argument : arguments) command += (command.empty() ? "" : " ") + argument;
  gchar* error_output = nullptr;
  gint status = 0;
  GError* error = nullptr;
  const bool ran =
      g_spawn_sync(nullptr, argv.data(), nullptr,
                   static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL),
                   nullptr, nullptr, nullptr, &error_output, &status, &error);
  const GTextOwner said(error_output);
  if (!ran) {
    Failure failure{"run " + command, error->message, FailureKind::kUnavailable};
    g_error_free(error);
    return failure;
  }
  if (!g_spawn_check_wait_status(status, nullptr)) {
    std::string reason = said.Valid() ? said.Get() : "";
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
    return Failure{"run " + command, reason.empty() ? "it failed" : reason};
  }
  return {};
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string TimerDropInText(int minutes) {
  const char* calendar = minutes <= 30 ? "*:0/15" : minutes <= 12 * 60 ? "hourly" : "daily";
  return std::string(
             "# Written by Dorvane's main window (\"Change every\"); the next choice replaces it.\n"
             "[Timer]\n"
             "OnCalendar=\n"
             "OnCalendar=") +
         calendar + "\n";
}

std::string TimerDropInPath() {
  const std::string folder = UserUnitFolder();
  return folder.empty() ? std::string() : folder + kTimer + ".d/interval.conf";
}

Result<int> TimerInterval() {
  const std::string folder = UserUnitFolder();
  if (folder.empty()) {
    return Failure{"read the timed rotation", "HOME is not set", FailureKind::kUnavailable};
  }
  // Enabling links the timer into the folder of the target it is wanted by.
  if (!Exists(folder + "graphical-session.target.wants/" + kTimer) &&
      !Exists(folder + "timers.target.wants/" + kTimer)) {
    return 0;
  }
  const Result<std::string> text = platform::ReadWholeFile(TimerDropInPath());
  if (!text) return 60;
  for (const int minutes : {15, 60, 1440}) {
    if (*text == TimerDropInText(minutes)) return minutes;
  }
  return -1;
}

Result<void> SetTimerInterval(int minutes, const std::string& program) {
  static_cast<void>(program);  // the installed units name the installed program
  const std::string path = TimerDropInPath();
  if (path.empty()) {
    return Failure{"set the timed rotation", "HOME is not set", FailureKind::kUnavailable};
  }
  if (minutes <= 0) {
    if (Exists(path)) {
      if (Result<void> removed = platform::DeleteFileAt(path); !removed) return removed;
    }
    return Systemctl({"disable", "--now", kTimer});
  }
  if (Result<void> made = platform::CreateDirectories(path.substr(0, path.rfind('/'))); !made) {
    return made;
  }
  if (Result<void> written = platform::ReplaceFileAtomically(path, TimerDropInText(minutes));
      !written) {
    return written;
  }
  // The runs get the session of the window that chose the timer; a log-on entry hands each later
  // session's on (and sway's socket is found without it).
  std::vector<std::string> import = {"import-environment"};
  for (const char* variable : kSessionVariables) {
    if (!ProcessEnv(variable).empty()) import.emplace_back(variable);
  }
  if (import.size() > 1) {
    if (Result<void> imported = Systemctl(import); !imported) return imported;
  }
  if (Result<void> reloaded = Systemctl({"daemon-reload"}); !reloaded) return reloaded;
  if (Result<void> enabled = Systemctl({"enable", kTimer}); !enabled) return enabled;
  return Systemctl({"restart", kTimer});
}

}  // namespace dorvane::shell::linux_desktop
