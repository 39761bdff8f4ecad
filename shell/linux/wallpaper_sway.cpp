#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/posix/posix_util.h"
#include "shell/composed_wallpaper.h"
#include "shell/linux/sway_text.h"
#include "shell/linux/wallpaper.h"

namespace dorvane::shell::linux_desktop {
namespace {

// A compositor that does not answer within this time is taken as absent.
constexpr int kTimeoutSeconds = 5;

constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr std::uint32_t kRunCommand = 0;
constexpr std::uint32_t kGetOutputs = 3;
constexpr std::uint32_t kGetConfig = 9;

// `what` and the reason errno holds, as one reason: the shell reports reasons alone.
Failure SystemFailure(const std::string& what) {
  const Failure failure = platform::posix::PosixError(what, errno);
  return Failure{{}, failure.Describe(), failure.kind, failure.code};
}

// Reads exactly `size` bytes; a connection that ends before counts as reset.
bool ReadAll(int fd, char* data, std::size_t size) {
  const long n = platform::posix::ReadUpTo(fd, data, size);
  if (n < 0) return false;
  if (static_cast<std::size_t>(n) < size) {
    errno = ECONNRESET;
    return false;
  }
  return true;
}

// One exchange of the i3 IPC protocol that sway speaks: the magic, the payload's length and the
// message type in the machine's byte order, then the payload; the reply has the same form.
class SwayConnection {
 public:
  Result<void> Open() {
    const char* path = std::getenv("SWAYSOCK");
    if (path == nullptr || path[0] == '\0') {
      return Failure{{}, "SWAYSOCK is not set", FailureKind::kNotFound};
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof address.sun_path) {
      return Failure{{}, "the socket path is too long", FailureKind::kInvalidData};
    }
    std::strcpy(address.sun_path, path);
    if (socket_.Get() < 0) return SystemFailure("socket");
    const timeval timeout{kTimeoutSeconds, 0};
    ::setsockopt(socket_.Get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(socket_.Get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (::connect(socket_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
        0) {
      return SystemFailure(std::string("cannot connect to ") + path);
    }
    return {};
  }

  Result<std::string> Exchange(std::uint32_t type, const std::string& payload) {
    const auto length = static_cast<std::uint32_t>(payload.size());
    char header[sizeof kMagic + 8];
    std::memcpy(header, kMagic, sizeof kMagic);
    std::memcpy(header + sizeof kMagic, &length, 4);
    std::memcpy(header + sizeof kMagic + 4, &type, 4);
    if (!platform::posix::WriteAll(socket_.Get(), {header, sizeof header},
                                   platform::posix::Sink::kSocket) ||
        !platform::posix::WriteAll(socket_.Get(), payload, platform::posix::Sink::kSocket)) {
      return SystemFailure("cannot send to sway");
    }
    std::uint32_t reply_length = 0, reply_type = 0;
    if (!ReadAll(socket_.Get(), header, sizeof header)) {
      return SystemFailure("no answer from sway");
    }
    std::memcpy(&reply_length, header + sizeof kMagic, 4);
    std::memcpy(&reply_type, header + sizeof kMagic + 4, 4);
    // A configuration is a few kilobytes; anything near this is no sway.
    constexpr std::uint32_t kLargestReply = 64u << 20;
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0 || reply_type != type ||
        reply_length > kLargestReply) {
      return Failure{{}, "sway's answer is not in its protocol", FailureKind::kInvalidData};
    }
    std::string body(reply_length, '\0');
    if (!ReadAll(socket_.Get(), body.data(), reply_length)) {
      return SystemFailure("sway's answer broke off");
    }
    return body;
  }

 private:
  platform::posix::UniqueFd socket_{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
};

// The placements of sway's configuration: sway tells nobody the mode in use, so the user's is
// the one the configuration sets (a change made since with swaymsg is not seen).
Result<std::vector<SwayBackground>> ConfiguredBackgrounds(SwayConnection& sway) {
  const Result<std::string> reply = sway.Exchange(kGetConfig, "");
  if (!reply) return reply.failure();
  const Result<std::string> config = SwayConfigText(*reply);
  if (!config) return config.failure();
  return SwayBackgrounds(*config);
}

// sway only warns about a file it cannot open, and shows nothing: the program says so itself.
Result<void> Readable(const std::string& path) {
  if (::access(path.c_str(), R_OK) == 0) return {};
  return SystemFailure("cannot read " + path);
}

Result<void> Run(SwayConnection& sway, const std::string& command) {
  const Result<std::string> reply = sway.Exchange(kRunCommand, command);
  if (!reply) return reply.failure();
  return SwayCommandSucceeded(*reply);
}

}  // namespace

Result<void> SetWallpaperSway(const std::string& absolute_path) {
  const Result<std::string> file = SwayFileArgument(absolute_path);
  if (!file) return Failure{{}, file.failure().reason, file.failure().kind};
  SwayConnection sway;
  if (Result<void> opened = sway.Open(); !opened) return opened;
  const Result<std::vector<SwayBackground>> configured = ConfiguredBackgrounds(sway);
  if (!configured) return configured.failure();
  return Run(sway, SwayBackgroundCommand(*file, *configured));
}

namespace {

Result<std::vector<Monitor>> Outputs(SwayConnection& sway) {
  const Result<std::string> reply = sway.Exchange(kGetOutputs, "");
  if (!reply) return reply.failure();
  return SwayOutputs(*reply);
}

// A spanned picture: each output gets its own part, composed at its physical pixels and shown
// with `stretch`, which at that size is 1:1 (sway has no span of its own). The composed files of
// the layout before are removed once sway took the new ones.
Result<void> ShowSpanned(SwayConnection& sway, const WallpaperLayout& layout) {
  const Result<std::vector<Monitor>> monitors = Outputs(sway);
  if (!monitors) return monitors.failure();
  if (monitors->empty()) {
    return Failure{{}, "sway has no active output", FailureKind::kUnavailable};
  }
  WallpaperLayout parts{Fit::kStretch, {}};
  std::vector<std::string> files;
  for (const Monitor& monitor : *monitors) {
    const Result<std::string> file =
        WriteComposed(MonitorParts(monitor, *monitors, layout),
                      picture::CanvasView{monitor.bounds, monitor.pixels}, monitor.name);
    if (!file) return Failure{{}, file.failure().Describe(), file.failure().kind};
    files.push_back(*file);
    parts.pictures.push_back({monitor.name, *file});
  }
  const Result<std::string> command = SwayLayoutCommand(parts, {});
  if (!command) return Failure{{}, command.failure().reason, command.failure().kind};
  if (Result<void> shown = Run(sway, *command); !shown) return shown;
  RemoveComposedExcept(files);
  return {};
}

}  // namespace

Result<std::vector<Monitor>> SwayMonitors() {
  SwayConnection sway;
  if (Result<void> opened = sway.Open(); !opened) return opened.failure();
  return Outputs(sway);
}

Result<void> SetWallpaperLayoutSway(const WallpaperLayout& layout) {
  for (const WallpaperLayout::Placed& placed : layout.pictures) {
    if (Result<void> readable = Readable(placed.path); !readable) return readable;
  }
  SwayConnection sway;
  if (Result<void> opened = sway.Open(); !opened) return opened;
  if (layout.fit == Fit::kSpan) return ShowSpanned(sway, layout);
  std::vector<SwayBackground> configured;
  if (layout.fit == Fit::kDesktop) {
    Result<std::vector<SwayBackground>> read = ConfiguredBackgrounds(sway);
    if (!read) return read.failure();
    configured = std::move(*read);
  }
  const Result<std::string> command = SwayLayoutCommand(layout, configured);
  if (!command) return Failure{{}, command.failure().reason, command.failure().kind};
  return Run(sway, *command);
}

}  // namespace dorvane::shell::linux_desktop
