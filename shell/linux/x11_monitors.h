#pragma once

#include <vector>

#include "shell/shell.h"

namespace dorvane::shell::linux_desktop {

// The active RandR monitors of DISPLAY's default screen, by the names RandR gives them (an
// output's own monitor is named after the output, "HDMI-1"), their bounds and pixels both the
// monitor's rectangle of the screen, ordered left to right, then top to bottom. Empty when there
// is no X display or it has no RandR 1.5.
std::vector<Monitor> XRandrMonitors();

}  // namespace dorvane::shell::linux_desktop
