#include "shell/linux/wayland_compositor.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>

#include <cstring>

#include "platform/posix/posix_util.h"
#include "shell/linux/desktop_detect.h"

namespace dorvane::shell::linux_desktop {
namespace {

// A compositor that does not answer within this time is taken as absent.
constexpr int kTimeoutSeconds = 5;
// Even a compositor with many outputs and seats lists its globals in a few kilobytes.
constexpr std::size_t kLargestAnswer = 1u << 20;

Failure SystemFailure(const std::string& what) {
  const Failure failure = platform::posix::PosixError(what, errno);
  return Failure{{}, failure.Describe(), failure.kind, failure.code};
}

}  // namespace

Result<std::string> WaylandSocketPath() {
  const std::string display = ProcessEnv("WAYLAND_DISPLAY");
  if (display.empty()) return Failure{{}, "WAYLAND_DISPLAY is not set", FailureKind::kNotFound};
  if (display.front() == '/') return display;
  const std::string runtime = ProcessEnv("XDG_RUNTIME_DIR");
  if (runtime.empty()) return Failure{{}, "XDG_RUNTIME_DIR is not set", FailureKind::kNotFound};
  return runtime + "/" + display;
}

Result<std::vector<WaylandGlobal>> CompositorGlobals() {
  const Result<std::string> path = WaylandSocketPath();
  if (!path) return path.failure();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path->size() >= sizeof address.sun_path) {
    return Failure{{}, "the Wayland socket's path is too long", FailureKind::kInvalidData};
  }
  std::memcpy(address.sun_path, path->c_str(), path->size() + 1);
  const platform::posix::UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.Get() < 0) return SystemFailure("socket");
  const timeval timeout{kTimeoutSeconds, 0};
  ::setsockopt(socket.Get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  ::setsockopt(socket.Get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return SystemFailure("cannot connect to " + *path);
  }
  if (!platform::posix::WriteAll(socket.Get(), WaylandGlobalsRequest(),
                                 platform::posix::Sink::kSocket)) {
    return SystemFailure("cannot ask the compositor");
  }
  std::string received;
  char chunk[4096];
  while (received.size() < kLargestAnswer) {
    const long n = platform::posix::RetryOnInterrupt(
        [&] { return ::recv(socket.Get(), chunk, sizeof chunk, 0); });
    if (n < 0) return SystemFailure("no answer from the compositor");
    if (n == 0) break;
    received.append(chunk, static_cast<std::size_t>(n));
    Result<WaylandGlobals> read = ReadWaylandGlobals(received);
    if (!read) return read.failure();
    if (read->done) return std::move(read->globals);
  }
  return Failure{{}, "the compositor's answer broke off", FailureKind::kInvalidData};
}

}  // namespace dorvane::shell::linux_desktop
