/*
 * Speaks the Wayland wire protocol straight over the compositor's Unix socket to list its globals
 * and, for monitors, its outputs. Globals opens the connection and reads the registry.
 * CompositorMonitors then sends one batch on that connection: a bind for each wl_output of version
 * 4 or more, the xdg-output objects for them, and a sync whose callback ends the answer.
 * Compositor keeps every received byte across both requests, and used_ marks where the first
 * answer stopped.
 */
#include "shell/linux/wayland_compositor.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>

#include <cstring>
#include <utility>

#include "platform/posix/posix_util.h"
#include "shell/linux/desktop_detect.h"
#include "shell/monitor_order.h"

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

// A WAYLAND_DISPLAY beginning with "/" is already the socket's path; otherwise it is joined to
// XDG_RUNTIME_DIR, so "wayland-1" under runtime folder R gives "R/wayland-1".
Result<std::string> WaylandSocketPath() {
  const std::string display = ProcessEnv("WAYLAND_DISPLAY");
  if (display.empty()) return Failure{{}, "WAYLAND_DISPLAY is not set", FailureKind::kNotFound};
  if (display.front() == '/') return display;
  const std::string runtime = ProcessEnv("XDG_RUNTIME_DIR");
  if (runtime.empty()) return Failure{{}, "XDG_RUNTIME_DIR is not set", FailureKind::kNotFound};
  return runtime + "/" + display;
}

namespace {

// One connection to the compositor, its answers gathered until a request's callback is done.
class Compositor {
 public:
  Result<void> Open() {
    const Result<std::string> path = WaylandSocketPath();
    if (!path) return path.failure();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte of sun_path must stay free for the terminator that the memcpy below copies along
    // with the path.
    if (path->size() >= sizeof address.sun_path) {
      return Failure{{}, "the Wayland socket's path is too long", FailureKind::kInvalidData};
    }
    std::memcpy(address.sun_path, path->c_str(), path->size() + 1);
    if (socket_.Get() < 0) return SystemFailure("socket");
    const timeval timeout{kTimeoutSeconds, 0};
    ::setsockopt(socket_.Get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(socket_.Get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (::connect(socket_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
        0) {
      return SystemFailure("cannot connect to " + *path);
    }
    return {};
  }

  Result<void> Send(const std::string& request) {
    if (!platform::posix::WriteAll(socket_.Get(), request, platform::posix::Sink::kSocket)) {
      return SystemFailure("cannot ask the compositor");
    }
    return {};
  }

  // Reads until `read` (given the answers not yet used) says the callback is done; `read` returns
  // the bytes it used then, or a failure.
  template <typename Reader>
  auto ReadUntilDone(Reader read) -> decltype(read(std::string_view())) {
    char chunk[4096];
    while (true) {
      // The reader sees only bytes not yet used, so the outputs request does not parse the globals
      // answer again. Parsing comes before recv, so an answer that is already buffered finishes
      // without another read.
      auto result = read(std::string_view(received_).substr(used_));
      if (!result) return result;
      if (result->done) {
        // used_ moves only when a request is done, by what that answer's type reports through
        // Used.
        used_ += Used(*result);
        return result;
      }
      // After a megabyte without a finished answer, or once the compositor closes the socket (n ==
      // 0), the answer counts as broken off.
      if (received_.size() >= kLargestAnswer) break;
      const long n = platform::posix::RetryOnInterrupt(
          [&] { return ::recv(socket_.Get(), chunk, sizeof chunk, 0); });
      if (n < 0) return SystemFailure("no answer from the compositor");
      if (n == 0) break;
      received_.append(chunk, static_cast<std::size_t>(n));
    }
    return Failure{{}, "the compositor's answer broke off", FailureKind::kInvalidData};
  }

 private:
  static std::size_t Used(const WaylandGlobals& read) { return read.used; }
  // The outputs answer is the last read on a connection, so its bytes need not be counted.
  static std::size_t Used(const WaylandOutputs&) { return 0; }

  platform::posix::UniqueFd socket_{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  std::string received_;
  std::size_t used_ = 0;
};

Result<WaylandGlobals> Globals(Compositor& compositor) {
  if (Result<void> opened = compositor.Open(); !opened) return opened.failure();
  if (Result<void> sent = compositor.Send(WaylandGlobalsRequest()); !sent) return sent.failure();
  return compositor.ReadUntilDone(
      [](std::string_view received) { return ReadWaylandGlobals(received); });
}

}  // namespace

Result<std::vector<WaylandGlobal>> CompositorGlobals() {
  Compositor compositor;
  Result<WaylandGlobals> globals = Globals(compositor);
  if (!globals) return globals.failure();
  return std::move(globals->globals);
}

Result<std::vector<Monitor>> CompositorMonitors() {
  Compositor compositor;
  const Result<WaylandGlobals> globals = Globals(compositor);
  if (!globals) return globals.failure();
  // The ids after those of the first request.
  std::uint32_t next_id = kWaylandCallbackId + 1;
  std::vector<std::uint32_t> ids, xdg_ids;
  std::string request;
  for (const WaylandGlobal& global : globals->globals) {
    if (global.interface != "wl_output" || global.version < 4) continue;
    request += WaylandBindRequest(global.name, global.interface, 4, next_id);
    ids.push_back(next_id++);
  }
  // wlroots' wl_output places every output at 0,0: the layout is xdg-output's.
  for (const WaylandGlobal& global : globals->globals) {
    // Only the first xdg-output manager is bound, and none when no wl_output qualified; ids and
    // xdg_ids then stay parallel, one entry per output.
    if (global.interface != "zxdg_output_manager_v1" || ids.empty()) continue;
    const std::uint32_t manager = next_id++;
    request += WaylandBindRequest(global.name, global.interface, 2, manager);
    for (const std::uint32_t output : ids) {
      request += WaylandXdgOutputRequest(manager, next_id, output);
      xdg_ids.push_back(next_id++);
    }
    break;
  }
  const std::uint32_t callback = next_id;
  request += WaylandSyncRequest(callback);
  if (Result<void> sent = compositor.Send(request); !sent) return sent.failure();
  const Result<WaylandOutputs> outputs = compositor.ReadUntilDone([&](std::string_view received) {
    return ReadWaylandOutputs(received, ids, xdg_ids, callback);
  });
  if (!outputs) return outputs.failure();
  std::vector<Monitor> monitors;
  for (const WaylandOutput& output : outputs->outputs) {
    constexpr int kLargest = 32768;
    // Outputs without a name, or with sizes or a scale that are not positive or are beyond these
    // limits, are left out.
    if (output.name.empty() || output.width <= 0 || output.height <= 0 || output.scale <= 0 ||
        output.width > kLargest || output.height > kLargest || output.scale > 16) {
      continue;
    }
    // Odd transforms turn the output a quarter, swapping its sides. For example, 1920x1080 with
    // transform 1 gives 1080x1920 pixels, and scale 2 gives bounds of 540x960.
    const bool turned = output.transform % 2 == 1;
    const Size pixels{turned ? output.height : output.width, turned ? output.width : output.height};
    Rect bounds{output.x, output.y, pixels.width / output.scale, pixels.height / output.scale};
    // When xdg-output gave a usable logical rectangle, it replaces both the position and the size
    // derived from the integer scale.
    if (output.logical && output.logical_width > 0 && output.logical_height > 0 &&
        output.logical_width <= kLargest && output.logical_height <= kLargest) {
      bounds =
          Rect{output.logical_x, output.logical_y, output.logical_width, output.logical_height};
    }
    monitors.push_back(Monitor{output.name, bounds, pixels});
  }
  OrderMonitors(monitors);
  return monitors;
}

}  // namespace dorvane::shell::linux_desktop
