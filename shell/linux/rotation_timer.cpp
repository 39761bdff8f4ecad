/*
 * Keeps the user's systemd timer for the rotation at the interval the main window chooses. The
 * interval lives only in a drop-in whose text TimerDropInText makes, so TimerInterval reads it
 * back by comparing it with the three texts that can be written. SetTimerInterval writes or
 * removes the drop-in and then drives systemctl through Systemctl, which spawns it and keeps its
 * standard error as the reason of a failure.
 */
#include "shell/linux/rotation_timer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/filesystem.h"
#include "platform/linux/xdg_dirs.h"
#include "platform/posix/posix_util.h"
#include "shell/linux/desktop_detect.h"

namespace dorvane::shell::linux_desktop {

namespace {

constexpr const char kTimer[] = "dorvane-rotate.timer";

// The variables a run of the service needs to find the graphical session.
constexpr const char* kSessionVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK",
                                             "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE"};

std::string UserUnitFolder() {
  const std::string config = platform::xdg::ConfigHome();
  return config.empty() ? std::string() : config + "/systemd/user/";
}

// Runs `systemctl --user ARGUMENTS...` and waits for it; fails with what it said on standard
// error. Started without a library of its own, so that the unattended modes stay lean.
Result<void> Systemctl(std::vector<std::string> arguments) {
  // argv points into these strings, so they must stay unchanged until the spawn; command is the
  // same words joined by spaces and is used for messages only.
  arguments.insert(arguments.begin(), {"systemctl", "--user"});
  std::string command;
  for (const std::string& argument : arguments) command += (command.empty() ? "" : " ") + argument;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // Both ends close on exec; the child's standard error is a dup2 copy of the write end, and that
  // copy does not keep the flag.
  int said[2];
  if (::pipe2(said, O_CLOEXEC) != 0) return platform::posix::PosixError("run " + command, errno);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, said[1], STDERR_FILENO);
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, "systemctl", &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(said[1]);
  std::string reason;
  char buffer[512];
  // All of standard error is read before waiting, so a child that writes a lot cannot stall on a
  // full pipe.
  for (ssize_t got; (got = ::read(said[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    reason.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(said[0]);
  if (spawned != 0) {
    Failure failure = platform::posix::PosixError("run " + command, spawned);
    failure.kind = FailureKind::kUnavailable;
    return failure;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Any other exit, or a death by signal, is a failure whose reason is standard error without its
  // trailing newlines and spaces.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  return Failure{"run " + command, reason.empty() ? "it failed" : reason};
}

bool Exists(const std::string& path) {
  struct stat info;
  // lstat is used so that an enable symlink is found as itself, whatever it points to.
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string TimerDropInText(int minutes) {
  // These are thresholds, not rounding: 1 to 30 minutes give every quarter hour, 31 to 720 give
  // hourly, and anything more gives daily, so 45 gives hourly and 721 gives daily. The empty
  // OnCalendar= drops the unit's own calendar first.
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
  // With no readable drop-in, the unit's own interval applies.
  if (!text) return 60;
  // The text must equal one of the written texts byte for byte; any edit gives -1.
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
  // The drop-in is removed first, then one call disables and stops the timer; a drop-in that is
  // already gone is no failure.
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
  // Only the variables this process has are named; with none of them set, the call is left out.
  if (import.size() > 1) {
    if (Result<void> imported = Systemctl(import); !imported) return imported;
  }
  // The manager rereads the units so that the drop-in counts; enabling then links the timer, and
  // restarting applies the new calendar now.
  if (Result<void> reloaded = Systemctl({"daemon-reload"}); !reloaded) return reloaded;
  if (Result<void> enabled = Systemctl({"enable", kTimer}); !enabled) return enabled;
  return Systemctl({"restart", kTimer});
}

}  // namespace dorvane::shell::linux_desktop
