#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/cache_folder.h"
#include "platform/filesystem.h"
#include "platform/posix/posix_util.h"
#include "shell/composed_wallpaper.h"
#include "shell/linux/composed_desktop.h"
#include "shell/linux/detached_process.h"
#include "shell/linux/swaybg_text.h"
#include "shell/linux/wallpaper.h"
#include "shell/linux/wayland_compositor.h"

namespace dorvane::shell::linux_desktop {
namespace {

constexpr char kLayerShell[] = "zwlr_layer_shell_v1";

Failure SystemFailure(const std::string& what, int error) {
  const Failure failure = platform::posix::PosixError(what, error);
  return Failure{{}, failure.Describe(), failure.kind, failure.code};
}

// A small file of /proc, whose size stat does not tell; "" when it cannot be read.
std::string ReadProcFile(const std::string& path) {
  const platform::posix::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) return std::string();
  std::string text(8192, '\0');
  const long n = platform::posix::ReadUpTo(fd.Get(), text.data(), text.size());
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

std::optional<std::uint64_t> StartTimeOf(long pid) {
  return StatStartTime(ReadProcFile("/proc/" + std::to_string(pid) + "/stat"));
}

// Whether the recorded process still runs as the one the program started: the same start time
// (a reused id has another), this user's, and a swaybg by its command line.
bool IsOurDaemon(const DaemonRecord& record) {
  const std::string proc = "/proc/" + std::to_string(record.pid);
  return StartTimeOf(record.pid) == record.start_time &&
         StatusRealUid(ReadProcFile(proc + "/status")) == ::getuid() &&
         IsSwaybgCommandLine(ReadProcFile(proc + "/cmdline"));
}

// Where the swaybg started for this compositor is recorded: one file per Wayland socket, so that
// the sessions of one user keep theirs.
Result<std::string> RecordPath(const std::string& socket_path) {
  const Result<std::string> folder = platform::CacheFolder();
  if (!folder) return Failure{{}, folder.failure().Describe(), folder.failure().kind};
  std::string name = socket_path.substr(0, 200);
  std::replace_if(
      name.begin(), name.end(),
      [](char c) {
        return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.');
      },
      '_');
  return *folder + "swaybg" + name + ".pid";
}

// Whether the process has ended (or become a zombie) within a moment: swaybg ends at once when
// it cannot reach the compositor or read a picture.
bool EndsAtOnce(long pid) {
  for (int i = 0; i < 10; ++i) {
    const std::string stat = ReadProcFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(") ");
    if (stat.empty() || (close != std::string::npos && stat.compare(close + 2, 1, "Z") == 0)) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  return false;
}

Result<void> Start(const WallpaperLayout& layout) {
  const Result<std::vector<std::string>> arguments = SwaybgArguments(layout);
  if (!arguments) return arguments.failure();
  for (const WallpaperLayout::Placed& placed : layout.pictures) {
    // swaybg would only log a picture it cannot read, and show nothing.
    if (::access(placed.path.c_str(), R_OK) != 0) {
      return SystemFailure("cannot read " + placed.path, errno);
    }
  }
  const Result<std::string> socket = WaylandSocketPath();
  if (!socket) return socket.failure();
  const Result<std::vector<WaylandGlobal>> globals = CompositorGlobals();
  if (!globals) return globals.failure();
  if (std::none_of(globals->begin(), globals->end(),
                   [](const WaylandGlobal& global) { return global.interface == kLayerShell; })) {
    return Failure{{},
                   std::string("the compositor offers no layer shell (") + kLayerShell + ")",
                   FailureKind::kUnsupported};
  }
  const Result<std::string> record_path = RecordPath(*socket);
  if (!record_path) return record_path.failure();

  std::vector<std::string> argv{"swaybg"};
  argv.insert(argv.end(), arguments->begin(), arguments->end());
  const Result<pid_t> started = StartDaemon(argv);
  if (!started) return Failure{{}, started.failure().Describe(), started.failure().kind};
  const std::optional<std::uint64_t> start_time = StartTimeOf(*started);
  if (!start_time || EndsAtOnce(*started)) {
    return Failure{{}, "swaybg ended at once", FailureKind::kUnavailable};
  }

  // The one started before goes once the new one runs, so that exactly one draws; a record that
  // no longer names it (a reused id, another user's or program's process) is left alone.
  const Result<std::string> before = platform::ReadWholeFile(*record_path);
  if (before) {
    if (const std::optional<DaemonRecord> old = ParseDaemonRecord(*before);
        old && old->pid != *started && IsOurDaemon(*old)) {
      ::kill(static_cast<pid_t>(old->pid), SIGTERM);
    }
  }
  return platform::ReplaceFileAtomically(*record_path, DaemonRecordText({*started, *start_time}));
}

}  // namespace

Result<void> SetWallpaperSwaybg(const WallpaperLayout& layout, const std::vector<Monitor>& known) {
  if (layout.fit != Fit::kSpan) return Start(layout);
  // swaybg has no span: each output gets its share, made at its pixels and shown 1:1. The
  // outputs are the compositor's own, by the names swaybg knows them by.
  Result<std::vector<Monitor>> outputs = CompositorMonitors();
  const std::vector<Monitor>& monitors = outputs && !outputs->empty() ? *outputs : known;
  if (monitors.empty()) {
    return Failure{{},
                   "the monitors are not known, so the picture cannot be spanned",
                   FailureKind::kUnavailable};
  }
  const Result<std::vector<std::string>> composed = ComposeEachMonitor(layout, monitors, "swaybg");
  if (!composed) return composed.failure();
  WallpaperLayout parts{Fit::kStretch, {}};
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    parts.pictures.push_back({monitors[i].name, (*composed)[i]});
  }
  if (Result<void> shown = Start(parts); !shown) {
    DiscardComposed(*composed);
    return shown;
  }
  RemoveComposedExcept(*composed);
  return {};
}

}  // namespace dorvane::shell::linux_desktop
