#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "shell/linux/wayland_wire.h"

// The session's Wayland compositor, asked over its socket without a client library.
namespace dorvane::shell::linux_desktop {

// The socket WAYLAND_DISPLAY names: itself when absolute, else in XDG_RUNTIME_DIR. Fails
// (kNotFound) when WAYLAND_DISPLAY is not set, or it is relative and XDG_RUNTIME_DIR is not.
Result<std::string> WaylandSocketPath();

// The globals the compositor offers. Fails when it cannot be reached or does not answer in time.
Result<std::vector<WaylandGlobal>> CompositorGlobals();

}  // namespace dorvane::shell::linux_desktop
