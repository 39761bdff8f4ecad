#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

// The few messages of the Wayland wire protocol the program needs to ask a compositor which
// interfaces it offers: get_registry and sync out, the registry's globals and the callback's done
// back. Words are 32 bits in the machine's byte order; a message starts with its object id, then
// its size in bytes (upper 16 bits) and opcode (lower 16 bits).
namespace dorvane::shell::linux_desktop {

// The object ids the request below creates.
inline constexpr std::uint32_t kWaylandRegistryId = 2;
inline constexpr std::uint32_t kWaylandCallbackId = 3;

// wl_display.get_registry(kWaylandRegistryId), then wl_display.sync(kWaylandCallbackId): the
// compositor sends every global, then the callback's done.
std::string WaylandGlobalsRequest();

// A global the compositor offers.
struct WaylandGlobal {
  std::uint32_t name = 0;
  std::string interface;
  std::uint32_t version = 0;
  bool operator==(const WaylandGlobal&) const = default;
};

// What the messages received so far say.
struct WaylandGlobals {
  std::vector<WaylandGlobal> globals;
  bool done = false;     // the callback's done arrived: every global was sent before it
  std::size_t used = 0;  // the bytes of whole messages read; the rest waits for more
};

// Reads the messages at the start of `received`: registry globals (an interface string must end
// in its NUL and fit its message), the callback's done, events of other objects passed over.
// Fails (kInvalidData) for a message shorter than its header or a global that breaks these rules,
// and (kUnavailable) with the compositor's text for a wl_display error.
Result<WaylandGlobals> ReadWaylandGlobals(std::string_view received);

// wl_registry.bind of the global `name` as `interface` at `version`, to the new object `id`.
std::string WaylandBindRequest(std::uint32_t name, std::string_view interface,
                               std::uint32_t version, std::uint32_t id);

// wl_display.sync to the new callback `id`: its done follows every event sent before it.
std::string WaylandSyncRequest(std::uint32_t id);

// zxdg_output_manager_v1.get_xdg_output(`id`, `output`) on the manager object `manager`: the
// output's place and size in the compositor's layout, which wl_output does not tell.
std::string WaylandXdgOutputRequest(std::uint32_t manager, std::uint32_t id, std::uint32_t output);

// An output as its wl_output events (version 4, which names it) and its xdg_output's describe it.
struct WaylandOutput {
  std::uint32_t id = 0;      // the object bound to it
  std::uint32_t xdg_id = 0;  // its xdg_output, 0 for none
  std::string name;
  int x = 0, y = 0;           // its place in the compositor's layout
  int width = 0, height = 0;  // its current mode, in pixels
  int scale = 1;              // its integer scale
  int transform = 0;          // 0..7; odd ones turn it a quarter
  bool logical = false;       // the xdg_output told the four below
  int logical_x = 0, logical_y = 0, logical_width = 0, logical_height = 0;
  bool operator==(const WaylandOutput&) const = default;
};

struct WaylandOutputs {
  std::vector<WaylandOutput> outputs;
  bool done = false;
};

// Reads the events of the outputs bound to `ids` (geometry, mode, scale and name) and of their
// xdg_outputs `xdg_ids` (0 for none; logical position and size), the others passed over, up to
// the done of the callback `callback_id`. Fails as ReadWaylandGlobals does.
Result<WaylandOutputs> ReadWaylandOutputs(std::string_view received,
                                          const std::vector<std::uint32_t>& ids,
                                          const std::vector<std::uint32_t>& xdg_ids,
                                          std::uint32_t callback_id);

}  // namespace dorvane::shell::linux_desktop
