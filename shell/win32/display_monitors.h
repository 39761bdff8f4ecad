#pragma once

// Windows only: the monitors as the system lays them out.
#include <vector>

#include "shell/shell.h"

namespace dorvane::shell::win32 {

// The display monitors: the device name (\\.\DISPLAY1), the place in the virtual screen and the
// size, both in physical pixels whatever the calling thread's density awareness, ordered as
// Shell::Monitors orders them. The primary monitor's top left corner is the virtual screen's 0, 0.
std::vector<Monitor> DisplayMonitors();

}  // namespace dorvane::shell::win32
