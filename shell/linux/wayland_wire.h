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

}  // namespace dorvane::shell::linux_desktop
