#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "shell/linux/wayland_wire.h"
#include "shell/shell.h"

// The session's Wayland compositor, asked over its socket without a client library.
namespace dorvane::shell::linux_desktop {

// The socket WAYLAND_DISPLAY names: itself when absolute, else in XDG_RUNTIME_DIR. Fails
// (kNotFound) when WAYLAND_DISPLAY is not set, or it is relative and XDG_RUNTIME_DIR is not.
Result<std::string> WaylandSocketPath();

// The globals the compositor offers. Fails when it cannot be reached or does not answer in time.
Result<std::vector<WaylandGlobal>> CompositorGlobals();

// The compositor's outputs as Shell::Monitors gives them: each wl_output of version 4 or later (an
// older one tells no name) with a name and a current mode, its place in the layout and its size
// there (its pixels divided by its scale, turned as it is), in the monitors' order. Fails as
// CompositorGlobals does.
Result<std::vector<Monitor>> CompositorMonitors();

}  // namespace dorvane::shell::linux_desktop
