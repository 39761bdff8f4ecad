/*
 * Sets the wallpaper through hyprpaper's Unix socket. SetWallpaperHyprpaper finds the socket, then
 * either hands the layout straight to Show when hyprpaper has a mode for the fit, or composes one
 * picture per monitor and shows those instead. Show builds every command before sending any, reads
 * what is active, preloads each distinct picture, assigns pictures to monitors, then unloads
 * pictures shown before that are no longer used. Each command travels on its own connection
 * through Exchange, and Run judges hyprpaper's reply.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix/posix_util.h"
#include "shell/composed_wallpaper.h"
#include "shell/linux/composed_desktop.h"
#include "shell/linux/hyprpaper_text.h"
#include "shell/linux/layout_text.h"
#include "shell/linux/wallpaper.h"

namespace dorvane::shell::linux_desktop {
namespace {

// hyprpaper answers within milliseconds; one that does not within this time is taken as stuck.
constexpr int kTimeoutSeconds = 5;

// Reads errno immediately, so it must be called right after the failing system call, before
// anything else can change errno; the described text becomes the reason while the kind and code
// are kept.
Failure SystemFailure(const std::string& what) {
  const Failure failure = platform::posix::PosixError(what, errno);
  return Failure{{}, failure.Describe(), failure.kind, failure.code};
}

// hyprpaper's socket: in the Hyprland instance's folder of the runtime directory, or of /tmp for
// the versions before it moved.
Result<std::string> SocketPath() {
  // An empty signature, or one holding a slash that would lead the joined path out of the hypr
  // folder, is refused before any path is built.
  const std::string instance = ProcessEnv("HYPRLAND_INSTANCE_SIGNATURE");
  if (instance.empty() || instance.find('/') != std::string::npos) {
    return Failure{
        {}, "HYPRLAND_INSTANCE_SIGNATURE names no Hyprland instance", FailureKind::kNotFound};
  }
  std::vector<std::string> candidates;
  // The runtime-directory location is tried before /tmp, and the first candidate that exists and
  // is a socket wins.
  if (const std::string runtime = ProcessEnv("XDG_RUNTIME_DIR"); !runtime.empty()) {
    candidates.push_back(runtime + "/hypr/" + instance + "/.hyprpaper.sock");
  }
  candidates.push_back("/tmp/hypr/" + instance + "/.hyprpaper.sock");
  for (const std::string& candidate : candidates) {
    struct stat info;
    if (::stat(candidate.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) return candidate;
  }
  // The message names the first candidate, which is the runtime-directory path whenever
  // XDG_RUNTIME_DIR is set.
  return Failure{{},
                 "hyprpaper is not running (no socket " + candidates.front() + ")",
                 FailureKind::kUnavailable,
                 ENOENT};
}

// One command on a connection of its own; hyprpaper closes it after its answer.
Result<std::string> Exchange(const std::string& socket_path, const std::string& command) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must hold the path and its terminating NUL, hence the >= test and the copy of size()
  // + 1 bytes below.
  if (socket_path.size() >= sizeof address.sun_path) {
    return Failure{{}, "the socket path is too long", FailureKind::kInvalidData};
  }
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  const platform::posix::UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.Get() < 0) return SystemFailure("socket");
  // With these timeouts a stuck hyprpaper makes send or recv fail after five seconds instead of
  // blocking forever.
  const timeval timeout{kTimeoutSeconds, 0};
  ::setsockopt(socket.Get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  ::setsockopt(socket.Get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return SystemFailure("cannot connect to " + socket_path);
  }
  if (!platform::posix::WriteAll(socket.Get(), command, platform::posix::Sink::kSocket)) {
    return SystemFailure("cannot send to hyprpaper");
  }
  std::string reply;
  char chunk[4096];
  // A list of a few monitors; more than this is no hyprpaper.
  while (reply.size() < (1u << 20)) {
    // A negative count, including a timeout, is reported as no answer; zero means hyprpaper closed
    // the connection, which ends the reply.
    const long n = platform::posix::RetryOnInterrupt(
        [&] { return ::recv(socket.Get(), chunk, sizeof chunk, 0); });
    if (n < 0) return SystemFailure("no answer from hyprpaper");
    if (n == 0) break;
    reply.append(chunk, static_cast<std::size_t>(n));
  }
  return reply;
}

// HyprpaperCommand can refuse the argument, in which case nothing is sent; success is decided from
// the reply text alone.
Result<void> Run(const std::string& socket_path, std::string_view verb, std::string_view argument) {
  const Result<std::string> command = HyprpaperCommand(verb, argument);
  if (!command) return command.failure();
  const Result<std::string> reply = Exchange(socket_path, *command);
  if (!reply) return reply.failure();
  return HyprpaperSucceeded(*reply);
}

// Shows pictures hyprpaper can place itself: each checked first, so that a picture it cannot
// take leaves the desktop as it was; then the pictures no longer shown are unloaded.
Result<void> Show(const std::string& socket_path, const WallpaperLayout& layout) {
  std::vector<std::string> pictures;
  for (const WallpaperLayout::Placed& placed : layout.pictures) {
    const Result<std::string> argument =
        HyprpaperWallpaperArgument(placed.monitor, placed.path, layout.fit);
    if (!argument) return argument.failure();
    if (Result<std::string> checked = HyprpaperCommand("wallpaper", *argument); !checked) {
      return checked.failure();
    }
    // Each path is kept once, in first-seen order, so a picture on two monitors is preloaded once;
    // this list also decides which pictures escape unloading.
    if (std::find(pictures.begin(), pictures.end(), placed.path) == pictures.end()) {
      pictures.push_back(placed.path);
    }
  }
  // Read before any change, so it lists the pictures shown before; failing here still leaves the
  // desktop untouched.
  const Result<std::string> active = Exchange(socket_path, "listactive");
  if (!active) return active.failure();
  for (const std::string& picture : pictures) {
    if (Result<void> loaded = Run(socket_path, "preload", picture); !loaded) return loaded;
  }
  for (const WallpaperLayout::Placed& placed : layout.pictures) {
    const Result<std::string> argument =
        HyprpaperWallpaperArgument(placed.monitor, placed.path, layout.fit);
    // The argument is used unchecked because the same inputs already built it successfully in the
    // first loop.
    if (Result<void> shown = Run(socket_path, "wallpaper", *argument); !shown) return shown;
  }
  // For example, if a.png and b.png were active and only a.png is now shown, b.png alone is
  // unloaded.
  for (const std::string& before : HyprpaperActivePictures(*active)) {
    if (std::find(pictures.begin(), pictures.end(), before) != pictures.end()) continue;
    IgnoreFailure(Run(socket_path, "unload", before),
                  "the new pictures are shown; one left loaded only costs memory");
  }
  return {};
}

}  // namespace

Result<void> SetWallpaperHyprpaper(const WallpaperLayout& layout,
                                   const std::vector<Monitor>& monitors) {
  const Result<std::string> socket_path = SocketPath();
  if (!socket_path) return socket_path.failure();
  if (HyprpaperHasMode(layout.fit)) return Show(*socket_path, layout);
  // Stretched, centred or spanned: each monitor's picture made at its pixels, shown as it is.
  if (monitors.empty()) {
    return Failure{{},
                   "the monitors are not known, so the placement cannot be made",
                   FailureKind::kUnavailable};
  }
  const Result<std::vector<std::string>> composed =
      ComposeEachMonitor(layout, monitors, "hyprpaper");
  if (!composed) return composed.failure();
  // The composed pictures already have each monitor's pixels, so filling shows them as they are;
  // composed is indexed by monitor, one path per monitor in the same order.
  WallpaperLayout parts{Fit::kFill, {}};
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    parts.pictures.push_back({monitors[i].name, (*composed)[i]});
  }
  if (Result<void> shown = Show(*socket_path, parts); !shown) {
    // A failed show drops the composed files so no unused copies are left behind.
    DiscardComposed(*composed);
    return shown;
  }
  RemoveComposedExcept(*composed);
  return {};
}

}  // namespace dorvane::shell::linux_desktop
